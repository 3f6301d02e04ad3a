/*
 * Builds the in-memory description of one loaded spectrum data set as dimensions, variables and
 * global attributes, with each variable carrying a function that makes its values on demand.
 * DescribeDataSet assembles the whole from RecordDimensions, RecordVariables and
 * MomentSettingAttributes, which a campaign's schema also draws on. No data is read for the
 * variables while the schema is built: a writer later passes a DataSetContent, which ties the data
 * set to its moments, to each value function. The settings used for the schema and for that
 * content must agree, or lengths and attributes no longer match the values.
 */
#include "schema/dataset_schema.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "base/file_names.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_record.h"
#include "schema/moment_variables.h"
#include "schema/schema_attributes.h"

namespace orrimap::schema {
namespace {

// The coordinate values 1..n, so n = 3 gives 1, 2, 3 and n = 0 an empty vector. A negative n would
// turn into a huge size, so callers must pass a count.
std::vector<std::int32_t> OneTo(int n) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(n));
  std::iota(values.begin(), values.end(), 1);
  return values;
}

Values SetValues(const DataSetContent& content) { return OneTo(content.dataSet.NSets); }
Values HeightValues(const DataSetContent& content) { return OneTo(content.dataSet.NHts); }

// The frequencies do not depend on the data set, hence the unused parameter; p runs from 1 because
// PointFrequency is asked by 1-based point number.
Values PointValues(const DataSetContent&) {
  std::vector<float> points;
  for (int p = 1; p <= kPointsPerRecord; ++p) points.push_back(static_cast<float>(PointFrequency(p)));
  return points;
}

// Record r is height ((r-1) mod NHTS)+1 of data set ((r-1) div NHTS)+1: the records in file
// order are the variable in (set, height, point) order. Copied as bytes, so that every bit
// pattern (NaN payloads) stays as loaded.
Values SpectrumValues(const DataSetContent& content) {
  const SpectrumDataSet& ds = content.dataSet;
  // NRec is widened before the multiplication, so the product is formed in size_t: 225 records of
  // 256 points give 57600 floats. That must equal set x height x point, the shape the variable is
  // declared with.
  std::vector<float> values(std::size_t(ds.NRec) * kPointsPerRecord);
  std::memcpy(values.data(), ds.Records(), values.size() * sizeof(float));
  return values;
}

}  // namespace

// ValueType names the alternatives of Values in their order.
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::kUInt16), Values>,
                             std::vector<std::uint16_t>>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::kInt32), Values>,
                             std::vector<std::int32_t>>);
static_assert(
    std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::kFloat32), Values>, std::vector<float>>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::kFloat64), Values>,
                             std::vector<double>>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::kString), Values>,
                             std::vector<std::string>>);

// The cast holds because of the assertions above: a vector of float is alternative 2, and kFloat32
// is 2. A new type has to go into the enum and the variant at the same position.
ValueType TypeOf(const Values& values) { return static_cast<ValueType>(values.index()); }

DataSetContent::DataSetContent(const SpectrumDataSet& ds, const MomentOptions& options, double time)
    : dataSet(ds), moments(ComputeDataSetMoments(ds, options)), time(time) {
  if (!ds.IsLoaded()) throw std::invalid_argument("no data set is loaded");
}

// The Given tag sets this constructor apart from the one that computes the moments. The data set
// is held by reference, the moments are moved in and owned.
DataSetContent::DataSetContent(Given, const SpectrumDataSet& ds, DataSetMoments computed, double time)
    : dataSet(ds), moments(std::move(computed)), time(time) {
  if (!ds.IsLoaded()) throw std::invalid_argument("no data set is loaded");
  // Empty moments pass, for a reader of coordinates and spectrum alone. Otherwise the count must
  // equal NRec, since the moment variables yield one value, or one group of peak slots, per
  // record.
  if (!moments.Empty() && moments.records.size() != std::size_t(ds.NRec))
    throw std::invalid_argument("the moments are not one per record");
}

DataSetContent DataSetContent::WithMoments(const SpectrumDataSet& ds, DataSetMoments moments, double time) {
  return DataSetContent(Given{}, ds, std::move(moments), time);
}

// The first match wins. The pointer leads into the vector itself, so adding attributes afterwards
// may leave it dangling; the two look-ups below behave alike.
const Attribute* Variable::FindAttribute(std::string_view wanted) const {
  for (const Attribute& a : attributes)
    if (a.name == wanted) return &a;
  return nullptr;
}

const Variable* DataSetSchema::FindVariable(std::string_view wanted) const {
  for (const Variable& v : variables)
    if (v.name == wanted) return &v;
  return nullptr;
}

const Dimension* DataSetSchema::FindDimension(std::string_view wanted) const {
  for (const Dimension& d : dimensions)
    if (d.name == wanted) return &d;
  return nullptr;
}

// Looks at the outermost dimension alone, so an unlimited dimension further in does not count. A
// variable without dimensions, or whose outer dimension the schema lacks, is not per step.
bool DataSetSchema::IsPerStep(const Variable& v) const {
  if (v.dimensions.empty()) return false;
  const Dimension* outer = FindDimension(v.dimensions.front());
  return outer && outer->unlimited;
}

std::vector<Dimension> RecordDimensions(int nsets, int nhts, const SchemaSettings& settings) {
  std::vector<Dimension> dimensions{
      {"set", std::size_t(nsets)}, {"height", std::size_t(nhts)}, {"point", std::size_t(kPointsPerRecord)}};
  // The condition must stay the same as in MomentVariables, which puts variables on the peak
  // dimension only when maxPeaks exceeds 1.
  if (settings.moments.maxPeaks > 1) dimensions.push_back({kPeak, std::size_t(settings.moments.maxPeaks)});
  return dimensions;
}

std::vector<Variable> RecordVariables(const SchemaSettings& settings) {
  std::vector<Variable> variables = {
      {"set", ValueType::kInt32, {"set"}, {TextAttribute("long_name", "data set")}, SetValues},
      {"height",
       ValueType::kInt32,
       {"height"},
       {TextAttribute("long_name", "height within the data set")},
       HeightValues},
      {"point", ValueType::kFloat32, {"point"}, {TextAttribute("long_name", "frequency")}, PointValues},
  };
  // The moments' own coordinate (the peaks') beside the others, their data after the spectrum.
  std::vector<Variable> moments = MomentVariables(settings);
  // Stable, so both groups keep the order MomentVariables gave them. With one peak there is no
  // coordinate among them: `data` is then the beginning and the next line moves nothing.
  const auto data = std::stable_partition(moments.begin(), moments.end(),
                                          [](const Variable& v) { return v.IsCoordinate(); });
  std::move(moments.begin(), data, std::back_inserter(variables));
  if (settings.heights) {
    // Copied for the lambda to capture by value, since the value function may run after the
    // settings are gone.
    const PhysicalHeights heights = *settings.heights;
    Variable v{kPhysicalHeight,
               ValueType::kFloat64,
               {"height"},
               {TextAttribute("long_name", "height")},
               [heights](const DataSetContent& content) {
                 std::vector<double> values;
                 // h counts from 0 here, so the first height is at start itself: start 100 and
                 // step 50 give 100, 150, 200.
                 for (int h = 0; h < content.dataSet.NHts; ++h)
                   values.push_back(heights.start + heights.step * h);
                 return Values(std::move(values));
               }};
    if (!heights.unit.empty()) v.attributes.push_back(TextAttribute("units", heights.unit));
    variables.push_back(std::move(v));
  }
  // Every value is written: no fill value, so no loaded value can be taken for a missing one.
  if (settings.spectra)
    variables.push_back({"spectrum",
                         ValueType::kFloat32,
                         {"set", "height", "point"},
                         {TextAttribute("long_name", "spectrum")},
                         SpectrumValues});
  // `data` is still valid because `moments` has not been resized since the partition. The moments
  // must be in the list before the loop below, which gives the `coordinates` attribute to what it
  // finds there.
  std::move(data, moments.end(), std::back_inserter(variables));
  // xarray (and CF) take a variable named in `coordinates` as a coordinate of the data.
  if (settings.heights)
    for (Variable& v : variables)
      if (!v.IsCoordinate() && v.name != kPhysicalHeight)
        v.attributes.push_back(TextAttribute("coordinates", kPhysicalHeight));
  return variables;
}

DataSetSchema DescribeDataSet(const SpectrumDataSet& ds, const Provenance& provenance,
                              const SchemaSettings& settings) {
  DataSetSchema schema;
  // Dimensions and variables come from the same settings, so every dimension name a variable uses
  // is found in the schema.
  schema.dimensions = RecordDimensions(ds.NSets, ds.NHts, settings);
  schema.variables = RecordVariables(settings);

  const std::string name(LastPartOf(ds.FileName));
  schema.attributes = {
      TextAttribute("Conventions", "CF-1.8"),
      TextAttribute("title", "Spectra of " + name),
      TextAttribute("history", provenance.time + " " + provenance.program + " convert " + ds.FileName),
      TextAttribute("source", "spectrum file " + name + ", " + std::to_string(ds.NRec) + " records of " +
                                  std::to_string(kPointsPerRecord) + " points read by " + provenance.program),
      TextAttribute("source_file", ds.FileName),
      IntAttribute("NSETS", ds.NSets),
      IntAttribute("NHTS", ds.NHts),
      FloatAttribute("minimum", ds.MinVal),
      FloatAttribute("maximum", ds.MaxVal),
  };
  // kNoSecondMin marks a data set without a second-lowest value; the attribute is then left out
  // rather than written with the marker as if it were data.
  if (ds.SecondMinVal != kNoSecondMin)
    schema.attributes.push_back(FloatAttribute("second_lowest", ds.SecondMinVal));
  for (Attribute& a : MomentSettingAttributes(settings)) schema.attributes.push_back(std::move(a));
  return schema;
}

// Records the settings as they stand in the schema, not as read back from computed moments, so the
// DataSetContent must be made with the same MomentOptions.
std::vector<Attribute> MomentSettingAttributes(const SchemaSettings& settings) {
  const MomentOptions& o = settings.moments;
  // A step's on/off as 1/0: NetCDF has no truth values, and an int reads alike everywhere.
  return {IntAttribute("averages", o.averages),
          IntAttribute("min_width", o.minWidth),
          DoubleAttribute("point_step", o.pointStep),
          IntAttribute("clutter", o.clutter),
          IntAttribute("interference", o.interference ? 1 : 0),
          IntAttribute("min_noise_points", o.minNoisePoints),
          IntAttribute("max_peaks", o.maxPeaks),
          IntAttribute("continuity", o.continuity ? 1 : 0)};
}

}  // namespace orrimap::schema
