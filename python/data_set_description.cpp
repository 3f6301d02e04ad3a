#include "python/data_set_description.h"

#include <pybind11/numpy.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "python/loaded_spectra.h"
#include "python/path_argument.h"
#include "python/spectral_moments_binding.h"
#include "schema/dataset_schema.h"
#include "schema/moment_variables.h"
#include "schema/provenance.h"

namespace py = pybind11;

namespace orrimap::python {
namespace {

using schema::Numbers;

// Who presents the data set, for its history and source attributes.
constexpr const char* kProgram = "orrimap " ORRIMAP_VERSION " (Python)";

// What the backend passes for one file: where it is and how it is read.
struct Request {
  std::string path;
  int nsets;
  int nhts;
  schema::SchemaSettings settings;
};

Request MakeRequest(const py::object& path, int nsets, int nhts, int averages, int minWidth, double pointStep,
                    const std::string& pointUnit) {
  schema::SchemaSettings settings{CheckedMomentOptions(averages, minWidth, pointStep),
                                  pointUnit.empty() ? std::string("1") : pointUnit};
  return Request{PathArgument(path), nsets, nhts, std::move(settings)};
}

// A loaded file, its description and the content its values are made from.
struct Described {
  LoadedSpectra loaded;
  schema::DataSetSchema description;
  std::unique_ptr<schema::DataSetContent> content;
};

Described Describe(const Request& request) {
  Described d{LoadSpectra(request.path, request.nsets, request.nhts), {}, nullptr};
  d.description =
      schema::DescribeDataSet(*d.loaded.dataSet, Provenance{kProgram, UtcTimestamp()}, request.settings);
  d.content = std::make_unique<schema::DataSetContent>(*d.loaded.dataSet, request.settings.moments);
  return d;
}

// The numbers as a numpy array of `shape` that owns them (no copy); texts as an array of str.
py::array NumbersArray(Numbers numbers, const std::vector<py::ssize_t>& shape) {
  return std::visit(
      [&shape](auto&& values) -> py::array {
        using Vector = std::decay_t<decltype(values)>;
        using T = typename Vector::value_type;
        if constexpr (std::is_same_v<T, std::string>) {
          py::list texts;
          for (const std::string& text : values) texts.append(py::str(text));
          return py::module_::import("numpy")
              .attr("array")(texts, "object")
              .attr("reshape")(shape)
              .cast<py::array>();
        } else {
          auto* owned = new Vector(std::move(values));
          const py::capsule owner(owned, [](void* p) { delete static_cast<Vector*>(p); });
          return py::array_t<T>(shape, owned->data(), owner);
        }
      },
      std::move(numbers));
}

py::object AttributeValue(const schema::Attribute& attribute) {
  if (const auto* text = std::get_if<std::string>(&attribute.value)) return py::str(*text);
  const Numbers& numbers = std::get<Numbers>(attribute.value);
  const std::size_t count = std::visit([](const auto& v) { return v.size(); }, numbers);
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
  throw std::logic_error("a value type without a name");
}

std::vector<py::ssize_t> ShapeOf(const schema::Variable& variable, const schema::DataSetSchema& description) {
  std::vector<py::ssize_t> shape;
  for (const std::string& name : variable.dimensions)
    shape.push_back(static_cast<py::ssize_t>(description.FindDimension(name)->length));
  return shape;
}

py::dict DescriptionForPython(const Request& request) {
  Described d = [&request] {
    const py::gil_scoped_release unlocked;
    return Describe(request);
  }();
  py::dict dimensions;
  for (const schema::Dimension& dim : d.description.dimensions) dimensions[py::str(dim.name)] = dim.length;
  py::set momentNames;
  for (const schema::Variable& v : schema::MomentVariables(request.settings))
    momentNames.add(py::str(v.name));
  py::list variables;
  for (const schema::Variable& v : d.description.variables) {
    py::dict variable;
    variable["moment"] = momentNames.contains(py::str(v.name));
    variable["name"] = v.name;
    variable["dtype"] = TypeName(v.type);
    py::list dims;
    for (const std::string& dim : v.dimensions) dims.append(py::str(dim));
    variable["dimensions"] = py::tuple(dims);
    variable["attributes"] = Attributes(v.attributes);
    variable["values"] = v.IsCoordinate()
                             ? py::object(NumbersArray(v.values(*d.content), ShapeOf(v, d.description)))
                             : py::object(py::none());
    variables.append(variable);
  }
  py::dict result;
  result["dimensions"] = dimensions;
  result["variables"] = variables;
  result["attributes"] = Attributes(d.description.attributes);
  return result;
}

py::array VariableValues(const Request& request, const std::string& name) {
  std::vector<py::ssize_t> shape;
  Numbers values;
  {
    const py::gil_scoped_release unlocked;
    const Described d = Describe(request);
    const schema::Variable* variable = d.description.FindVariable(name);
    if (!variable) throw std::out_of_range("the data set has no variable \"" + name + "\"");
    shape = ShapeOf(*variable, d.description);
    values = variable->values(*d.content);
  }
  return NumbersArray(std::move(values), shape);
}

}  // namespace

void BindDataSetDescription(py::module_& m) {
  m.def(
      "describe",
      [](const py::object& path, int nsets, int nhts, int averages, int minWidth, double pointStep,
         const std::string& pointUnit) {
        return DescriptionForPython(MakeRequest(path, nsets, nhts, averages, minWidth, pointStep, pointUnit));
      },
      py::arg("path"), py::arg("nsets"), py::arg("nhts"), py::arg("averages") = 1, py::arg("min_width") = 3,
      py::arg("point_step") = 1.0, py::arg("point_unit") = "");
  m.def(
      "variable_values",
      [](const py::object& path, int nsets, int nhts, int averages, int minWidth, double pointStep,
         const std::string& pointUnit, const std::string& name) {
        return VariableValues(MakeRequest(path, nsets, nhts, averages, minWidth, pointStep, pointUnit), name);
      },
      py::arg("path"), py::arg("nsets"), py::arg("nhts"), py::arg("averages"), py::arg("min_width"),
      py::arg("point_step"), py::arg("point_unit"), py::arg("name"));
}

}  // namespace orrimap::python
