/*
 * Hands Python one spectrum file's schema and, on request, its variables' values. The Python
 * arguments become a plain C++ Request while the interpreter's lock is held; the load, the
 * description and the moments then run with the lock released, and Python objects are built once
 * it is back. describe loads the file and gives out the coordinates' values alone; variable_values
 * and moment_values share one path that loads it again and computes the moments if a name needs
 * them. Nothing is kept between calls, so each call stands on its own arguments. Number vectors
 * pass to numpy by ownership rather than by copy.
 */
#include "python/data_set_description.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "python/file_time_argument.h"
#include "python/loaded_spectra.h"
#include "python/moment_arguments.h"
#include "python/path_argument.h"
#include "python/record_dimensions.h"
#include "schema/campaign_schema.h"
#include "schema/dataset_schema.h"
#include "schema/moment_variables.h"
#include "schema/provenance.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

using schema::Values;

// Who presents the data set, for its history and source attributes.
constexpr const char* kProgram = "orrimap " ORRIMAP_VERSION " (Python)";

// What the backend passes for one file: where it is and how it is read.
struct Request {
  std::string path;
  RecordDimensions dims;
  schema::SchemaSettings settings;
};

// Turns the Python arguments into C++ values, so that the work on a Request can go on without the
// interpreter's lock; it must itself be called with the lock held. Settings are checked first,
// then the path, then the dimensions, and the first one refused decides the exception. An empty
// point unit becomes "1", the usual unit of a plain number.
Request MakeRequest(const py::object& path, const py::object& nsets, const py::object& nhts,
                    const py::dict& momentSettings, const std::string& pointUnit) {
  schema::SchemaSettings settings{CheckedMomentOptions(MomentArgumentsFromDict(momentSettings)),
                                  pointUnit.empty() ? std::string("1") : pointUnit};
  std::string name = PathArgument(path);
  return Request{std::move(name), RequiredDimensions(nsets, nhts), std::move(settings)};
}

// A loaded file and its description.
struct Described {
  // The description's values() functions are called with a content made from this data set, so the
  // two travel together.
  LoadedSpectra loaded;
  schema::DataSetSchema description;
};

// Makes no Python object, since its callers run it with the interpreter's lock released. A refused
// load leaves as an exception before anything is described.
Described Describe(const Request& request) {
  Described d{LoadSpectra(request.path, request.dims.nsets, request.dims.nhts), {}};
  d.description =
      schema::DescribeDataSet(*d.loaded.dataSet, Provenance{kProgram, UtcTimestamp()}, request.settings);
  return d;
}

// The names of the variables that read the moments of the records.
std::set<std::string> MomentNames(const schema::SchemaSettings& settings) {
  std::set<std::string> names;
  for (const schema::Variable& v : schema::MomentVariables(settings)) names.insert(v.name);
  return names;
}

// The numbers as a numpy array of `shape` that owns them (no copy); texts as an array of str.
py::array NumbersArray(Values numbers, const std::vector<py::ssize_t>& shape) {
  // `numbers` is moved into the visit, so each branch may take the vector over. The product of
  // `shape` must equal the vector's size: six numbers may go out as {2, 3} or {6}. An empty shape
  // gives an array without dimensions, which holds one value.
  return std::visit(
      [&shape](auto&& values) -> py::array {
        using Vector = std::decay_t<decltype(values)>;
        using T = typename Vector::value_type;
        // numpy cannot use the storage of std::string, so texts are copied into Python str objects
        // and held in an array of dtype object.
        if constexpr (std::is_same_v<T, std::string>) {
          py::list texts;
          for (const std::string& text : values) texts.append(py::str(text));
          return py::module_::import("numpy")
              .attr("array")(texts, "object")
              .attr("reshape")(shape)
              .cast<py::array>();
        } else {
          // The vector moves to the heap because the array outlives this call. The capsule is the
          // array's base object: numpy keeps it as long as the array or a view of it lives, and
          // its end deletes the vector. Without a base, py::array_t would copy the numbers.
          auto* owned = new Vector(std::move(values));
          const py::capsule owner(owned, [](void* p) { delete static_cast<Vector*>(p); });
          return py::array_t<T>(shape, owned->data(), owner);
        }
      },
      std::move(numbers));
}

py::object AttributeValue(const schema::Attribute& attribute) {
  if (const auto* text = std::get_if<std::string>(&attribute.value)) return py::str(*text);
  const Values& numbers = std::get<Values>(attribute.value);
  const std::size_t count = std::visit([](const auto& v) { return v.size(); }, numbers);
  // The attribute is const, so its numbers are copied here and the description stays whole. No
  // numbers give an empty array of their type.
  py::array values = NumbersArray(numbers, {static_cast<py::ssize_t>(count)});
  // One number stands alone, as the NetCDF library's readers give it.
  if (count == 1) return values.attr("__getitem__")(0);
  return values;
}

py::dict Attributes(const std::vector<schema::Attribute>& attributes) {
  py::dict result;
  for (const schema::Attribute& a : attributes) result[py::str(a.name)] = AttributeValue(a);
  return result;
}

const char* TypeName(schema::ValueType type) {
  switch (type) {
    case schema::ValueType::kUInt16:
      return "uint16";
    case schema::ValueType::kInt32:
      return "int32";
    case schema::ValueType::kFloat32:
      return "float32";
    case schema::ValueType::kFloat64:
      return "float64";
    case schema::ValueType::kString:
      return "str";
  }
  // Reached only by a value outside the enumerators above. A new ValueType needs its case here.
  throw std::logic_error("a value type without a name");
}

// Lengths in the order of the variable's dimensions, the last one varying fastest in numpy's
// default layout. Each name must be a dimension of `description`, as the pointer found is used
// unchecked. A variable without dimensions gets an empty shape.
std::vector<py::ssize_t> ShapeOf(const schema::Variable& variable, const schema::DataSetSchema& description) {
  std::vector<py::ssize_t> shape;
  for (const std::string& name : variable.dimensions)
    shape.push_back(static_cast<py::ssize_t>(description.FindDimension(name)->length));
  return shape;
}

// The one place that sets the keys of a variable's dict, so that the time and the description's
// own variables look alike to the backend.
py::dict VariableEntry(const std::string& name, const char* dtype, const std::vector<std::string>& dimensions,
                       py::dict attributes, py::object values, bool moment) {
  py::dict variable;
  variable["moment"] = moment;
  variable["name"] = name;
  variable["dtype"] = dtype;
  py::list dims;
  for (const std::string& dim : dimensions) dims.append(py::str(dim));
  variable["dimensions"] = py::tuple(dims);
  variable["attributes"] = std::move(attributes);
  variable["values"] = std::move(values);
  return variable;
}

// The file's time as the coordinate of a dimension of one step. Its attributes are those of a
// campaign's time but its units and calendar: the values are datetime64[ns], whose type holds
// both.
py::dict TimeEntry(std::int64_t nanoseconds, const Request& request) {
  // A campaign of one file is described only to borrow the attributes of its time, so that a file
  // opened alone and a campaign agree on them. The timestamp is left empty because no global
  // attribute of this description is used.
  schema::CampaignDescription one;
  one.nsets = request.dims.nsets;
  one.nhts = request.dims.nhts;
  one.files = 1;
  const schema::DataSetSchema campaign =
      schema::DescribeCampaign(one, Provenance{kProgram, ""}, request.settings);
  py::dict attributes;
  for (const schema::Attribute& a : campaign.FindVariable(schema::kTime)->attributes)
    if (a.name != "units" && a.name != "calendar") attributes[py::str(a.name)] = AttributeValue(a);
  py::array_t<std::int64_t> values(1);
  *values.mutable_data() = nanoseconds;
  // The view reads the same 64 bits as another type and converts nothing: 1'000'000'000 becomes
  // 1970-01-01T00:00:01.
  return VariableEntry(schema::kTime, "datetime64[ns]", {schema::kTime}, std::move(attributes),
                       values.attr("view")("datetime64[ns]"), false);
}

py::dict DescriptionForPython(const Request& request, const TimeRule& timeRule) {
  // A name without a time is refused before the file is read; a file that is not there is
  // refused by the load, rather than by the reading of its modification time.
  std::optional<std::int64_t> time;
  if (timeRule.source == TimeSource::kName) time = FileTimeNanoseconds(request.path, timeRule);
  // The lock is held again when the lambda ends, also when the load throws, so the exception is
  // translated and the dicts below are built under it.
  const Described d = [&request] {
    const py::gil_scoped_release unlocked;
    return Describe(request);
  }();
  if (!time) time = FileTimeNanoseconds(request.path, timeRule);

  // The coordinates read the data set only: no moments.
  const schema::DataSetContent content = schema::DataSetContent::WithMoments(*d.loaded.dataSet, {});
  py::dict dimensions;
  dimensions[py::str(schema::kTime)] = 1;
  for (const schema::Dimension& dim : d.description.dimensions) dimensions[py::str(dim.name)] = dim.length;
  const std::set<std::string> momentNames = MomentNames(request.settings);
  py::list variables;
  variables.append(TimeEntry(*time, request));
  for (const schema::Variable& v : d.description.variables) {
    // Only coordinates may be evaluated here, since a moment variable would read the empty moments
    // of `content`. The others carry None, and their values come through variable_values or
    // moment_values.
    const py::object values = v.IsCoordinate()
                                  ? py::object(NumbersArray(v.values(content), ShapeOf(v, d.description)))
                                  : py::object(py::none());
    variables.append(VariableEntry(v.name, TypeName(v.type), v.dimensions, Attributes(v.attributes), values,
                                   momentNames.count(v.name) > 0));
  }
  py::dict result;
  result["dimensions"] = dimensions;
  result["variables"] = variables;
  result["attributes"] = Attributes(d.description.attributes);
  return result;
}

py::dict VariableValues(const Request& request, const std::vector<std::string>& names) {
  // Shape and numbers of each name, gathered in C++ while the lock is released and turned into
  // arrays after it is back. The data set is freed at the end of the block; the numbers remain, as
  // each Values has vectors of its own.
  std::vector<std::pair<std::vector<py::ssize_t>, Values>> values;
  {
    const py::gil_scoped_release unlocked;
    const Described d = Describe(request);
    const std::set<std::string> momentNames = MomentNames(request.settings);
    // One moment name among `names` is enough to compute them all; with none, the computation is
    // skipped.
    const bool moments = std::any_of(names.begin(), names.end(), [&momentNames](const std::string& n) {
      return momentNames.count(n) > 0;
    });
    const schema::DataSetContent content = schema::DataSetContent::WithMoments(
        *d.loaded.dataSet,
        moments ? ComputeDataSetMoments(*d.loaded.dataSet, request.settings.moments) : DataSetMoments{});
    for (const std::string& name : names) {
      const schema::Variable* variable = d.description.FindVariable(name);
      // pybind11 raises this as IndexError. One unknown name ends the whole call, with no partial
      // result.
      if (!variable) throw std::out_of_range("the data set has no variable \"" + name + "\"");
      values.emplace_back(ShapeOf(*variable, d.description), variable->values(content));
    }
  }
  py::dict result;
  // Entry i belongs to names[i], as the loop above adds one per name or throws. A name given twice
  // is evaluated twice and fills one key.
  for (std::size_t i = 0; i < names.size(); ++i)
    result[py::str(names[i])] = NumbersArray(std::move(values[i].second), values[i].first);
  return result;
}

}  // namespace

void BindDataSetDescription(py::module_& m) {
  m.def(
      "describe",
      [](const py::object& path, const py::object& nsets, const py::object& nhts, const py::dict& settings,
         const std::string& pointUnit, const std::string& time) {
        // Parsed before the other arguments are looked at, so a wrong time rule is refused without
        // any file being read.
        const TimeRule rule = FileTimeRule(time);
        return DescriptionForPython(MakeRequest(path, nsets, nhts, settings, pointUnit), rule);
      },
      py::arg("path"), py::arg("nsets"), py::arg("nhts"), py::arg("settings") = py::dict(),
      py::arg("point_unit") = "", py::arg("time") = "mtime");
  // The names are looked up in a description made anew from these arguments, so settings and
  // point_unit should be those given to describe; hence they have no defaults here.
  m.def(
      "variable_values",
      [](const py::object& path, const py::object& nsets, const py::object& nhts, const py::dict& settings,
         const std::string& pointUnit, const std::vector<std::string>& names) {
        return VariableValues(MakeRequest(path, nsets, nhts, settings, pointUnit), names);
      },
      py::arg("path"), py::arg("nsets"), py::arg("nhts"), py::arg("settings"), py::arg("point_unit"),
      py::arg("names"));
  m.def(
      "moment_values",
      [](const py::object& path, const py::object& nsets, const py::object& nhts, const py::dict& settings,
         const std::string& pointUnit) {
        const Request request = MakeRequest(path, nsets, nhts, settings, pointUnit);
        // Taken from the same settings as the description in which VariableValues then looks them
        // up.
        std::vector<std::string> names;
        for (const schema::Variable& v : schema::MomentVariables(request.settings)) names.push_back(v.name);
        return VariableValues(request, names);
      },
      py::arg("path"), py::arg("nsets"), py::arg("nhts"), py::arg("settings"), py::arg("point_unit"));
}

}  // namespace orrimap::python
