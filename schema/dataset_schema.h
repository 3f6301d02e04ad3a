#pragma once
// What a loaded data set becomes as a self-describing data set, for every writer and reader that
// presents it so (the NetCDF file, an xarray backend): its dimensions, its variables (name,
// type, dimensions, attributes and how to obtain the values) and its global attributes, as
// plain data that a writer walks. Nothing here knows a file format.
//
//   dimensions   set (NSets), height (NHts), point (256); peak (maxPeaks) with several peaks
//   set, height  int coordinates 1..NSets and 1..NHts
//   point        float coordinate: each point's frequency, -127 .. 128
//   peak         int coordinate 1..maxPeaks, the strongest peak first (with several peaks)
//   physical_height(height)   double, when the heights' start and step are given: an auxiliary
//                coordinate, named in the `coordinates` of every variable on (set, height)
//   spectrum(set, height, point)   float: the loaded values bit for bit (unless left out)
//   the moments of each record on (set, height), one variable per quantity of the table of the
//     moments (moments/moment_quantities.h) given under the settings, under its name, long name
//     and unit: doubles NaN where not defined (_FillValue NaN); points int, kNoPoint where there
//     is no signal (_FillValue); counts int; moment_flags unsigned short, with flag_masks and
//     flag_meanings. These are the echo's (with one peak, the one peak's).
//   with several peaks, each record's peaks on (set, height, peak), peak k at index k - 1: one
//     variable per quantity that a peak has (MomentQuantity::OfPeaks), named "peak_" and the
//     quantity's name, with its long name, unit and type, the fill value (a count's too) in the
//     slots after the peaks a record has; echo_peak(set, height) int, the echo's peak (from 1),
//     kNoPoint where there is none (_FillValue)
// Global attributes: Conventions, title, history, source, source_file, NSETS, NHTS, minimum,
// maximum, second_lowest (only when the data set has a second-lowest value), and the settings
// of the moments: averages, min_width, point_step, clutter, interference (1 on, 0 off),
// min_noise_points, max_peaks, continuity (1 on, 0 off).
//
// A variable with a _FillValue attribute may hold that value where nothing is defined; one
// without holds a defined value everywhere, and a writer must not let any value be read as
// missing (NetCDF: no fill mode). The variables whose name is their only dimension are the
// coordinates.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "schema/provenance.h"

namespace orrimap {

class SpectrumDataSet;

namespace schema {

// The types of values; each is the alternative of Values of the same position. kString: a text
// of any length per value (a campaign's file names).
enum class ValueType : std::uint8_t { kUInt16, kInt32, kFloat32, kFloat64, kString };

// Values of one type: an attribute's value (one number is a vector of one), or a variable's
// values in C order over its dimensions (the last varies fastest). Texts only as a variable's
// values.
using Values = std::variant<std::vector<std::uint16_t>, std::vector<std::int32_t>, std::vector<float>,
                            std::vector<double>, std::vector<std::string>>;
ValueType TypeOf(const Values& values);

// The fill value of the point variables: no point (there is no signal).
inline constexpr std::int32_t kNoPoint = kNoPointFill;

struct Attribute {
  std::string name;
  std::variant<std::string, Values> value;  // text, or numbers of one type
};

struct Dimension {
  std::string name;
  std::size_t length = 0;  // of an unlimited one: 0, it grows by one per step written
  bool unlimited = false;
};

// What the variables' values are made from: a loaded data set and the moments of its records,
// computed once here with the options given (those of the SchemaSettings the schema was
// described with, so that the values are what its attributes say).
struct DataSetContent {
  // Throws std::invalid_argument when `ds` holds no loaded data; `ds` must outlive this.
  DataSetContent(const SpectrumDataSet& ds, const MomentOptions& options, double time = 0);
  // The moments computed elsewhere (ComputeDataSetMoments), one per record, or none at all for
  // a reader that asks only for the variables that do not read them (the coordinates and the
  // spectrum). Throws std::invalid_argument as above, and when there are moments but not one
  // per record.
  static DataSetContent WithMoments(const SpectrumDataSet& ds, DataSetMoments moments, double time = 0);
  const SpectrumDataSet& dataSet;
  DataSetMoments moments;
  double time = 0;  // the file's time on a campaign's time axis

 private:
  struct Given {};
  DataSetContent(Given, const SpectrumDataSet& ds, DataSetMoments moments, double time);
};

struct Variable {
  std::string name;
  ValueType type = ValueType::kFloat32;
  std::vector<std::string> dimensions;  // names, the outermost first
  std::vector<Attribute> attributes;
  // Its values: as many as the product of its dimensions' lengths, of `type`. Of a variable on
  // an unlimited dimension (the outermost), one step's: the values of the file `content` holds.
  std::function<Values(const DataSetContent& content)> values;

  bool IsCoordinate() const { return dimensions.size() == 1 && dimensions.front() == name; }
  // The attribute called `name`, or nullptr.
  const Attribute* FindAttribute(std::string_view name) const;
};

struct DataSetSchema {
  std::vector<Dimension> dimensions;
  std::vector<Variable> variables;    // the coordinates first
  std::vector<Attribute> attributes;  // global

  // The variable or the dimension called `name`, or nullptr.
  const Variable* FindVariable(std::string_view name) const;
  const Dimension* FindDimension(std::string_view name) const;
  // Whether `v` is on an unlimited dimension: its values come one step (one file) at a time.
  bool IsPerStep(const Variable& v) const;
};

// The heights in physical units, which the files do not carry: height h (from 1) is at
// start + (h - 1) * step, in `unit`.
struct PhysicalHeights {
  double start = 1;
  double step = 1;
  std::string unit;  // empty: none stated
};

// The name of the auxiliary coordinate of the physical heights.
inline constexpr const char* kPhysicalHeight = "physical_height";

// How the moments are computed and the unit their shift and width are in; whether the spectra
// are part of the data set; the heights in physical units when they are known.
struct SchemaSettings {
  SchemaSettings(MomentOptions momentOptions = {}, std::string unit = "1")
      : moments(momentOptions), shiftUnit(std::move(unit)) {}
  MomentOptions moments;
  std::string shiftUnit = "1";  // units of doppler_shift and spectral_width: "1" when in points
  bool spectra = true;
  std::optional<PhysicalHeights> heights;  // none: no auxiliary coordinate physical_height
};

// The schema of the loaded data set `ds` (its dimensions and global attributes come from it;
// `provenance` names who writes it and when).
DataSetSchema DescribeDataSet(const SpectrumDataSet& ds, const Provenance& provenance,
                              const SchemaSettings& settings = {});

// The dimensions set, height and point of NSets x NHts records (and peak with several peaks),
// and the variables of a data set on them (coordinates, the auxiliary one of the settings, the
// spectrum unless left out, the moments), in their order: the part that one file's data set and a
// campaign's share.
std::vector<Dimension> RecordDimensions(int nsets, int nhts, const SchemaSettings& settings);
std::vector<Variable> RecordVariables(const SchemaSettings& settings);
// The global attributes of the moments' settings, each a number: averages, min_width,
// point_step, clutter, interference, min_noise_points, max_peaks, continuity.
std::vector<Attribute> MomentSettingAttributes(const SchemaSettings& settings);

}  // namespace schema
}  // namespace orrimap
