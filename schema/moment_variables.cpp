/*
 * Describes the moments of the records as variables and supplies the functions that extract their
 * values. Moment, Point and Flags build the descriptions, and each stores a pointer to a function
 * that runs later, when it is given a DataSetContent. That function walks content.moments in
 * record order and returns one number per record. Height varies fastest in that order, so it is
 * already the (set, height) order the variables declare.
 */
#include "schema/moment_variables.h"

#include <limits>
#include <optional>
#include <string>

#include "schema/schema_attributes.h"

namespace orrimap::schema {
namespace {

// NaN compares unequal even to itself, so a reader has to test for this fill value with isnan, not
// with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A moment of every record, NaN where it is not defined.
template <double RecordMoments::*Field>
Numbers MomentValues(const DataSetContent& content) {
  // The field is a template argument, so each instantiation is an ordinary function that fits
  // Variable::values, which could not hold a capturing lambda. Values are copied as they are: an
  // undefined moment has to be NaN in RecordMoments already.
  std::vector<double> values;
  values.reserve(content.moments.size());
  for (const RecordMoments& m : content.moments) values.push_back(m.*Field);
  return values;
}

// A point of every record, kNoPoint where there is no signal.
template <std::optional<int> RecordMoments::*Field>
Numbers PointValues(const DataSetContent& content) {
  std::vector<std::int32_t> values;
  values.reserve(content.moments.size());
  // Peaks of 12, none and 40 become 12, -2147483647 and 40, so the vector keeps one entry per
  // record and later records do not shift.
  for (const RecordMoments& m : content.moments) values.push_back((m.*Field).value_or(kNoPoint));
  return values;
}

// Flags need no fill value: a record without any flag set simply has the byte 0.
Numbers FlagValues(const DataSetContent& content) {
  std::vector<std::uint8_t> values;
  values.reserve(content.moments.size());
  for (const RecordMoments& m : content.moments) values.push_back(m.flags);
  return values;
}

// A double on (set, height) that is NaN where not defined; `units` empty: none stated (the noise
// and the power are in the spectrum's unit, which the file does not know).
Variable Moment(const char* name, const char* longName, const std::string& units,
                Numbers (*values)(const DataSetContent&)) {
  Variable v{name, ValueType::kFloat64, {"set", "height"}, {TextAttribute("long_name", longName)}, values};
  // An empty unit and "1" differ: noise_level gets no units attribute, while skewness states "1",
  // a pure number.
  if (!units.empty()) v.attributes.push_back(TextAttribute("units", units));
  // NetCDF wants _FillValue in the variable's own type, hence a double here and an int in Point.
  v.attributes.push_back(DoubleAttribute("_FillValue", kNaN));
  return v;
}

Variable Point(const char* name, const char* longName, Numbers (*values)(const DataSetContent&)) {
  return {name,
          ValueType::kInt32,
          {"set", "height"},
          {TextAttribute("long_name", longName), IntAttribute("_FillValue", kNoPoint)},
          values};
}

// CF flags: each bit with its mask and its one-word meaning.
Variable Flags() {
  // One loop fills both lists, so the nth word always belongs to the nth mask. The words are
  // separated by blanks, so a flag name must not contain one.
  std::vector<std::uint8_t> masks;
  std::string meanings;
  for (const MomentFlagName& f : kMomentFlagNames) {
    masks.push_back(f.flag);
    if (!meanings.empty()) meanings += ' ';
    meanings += f.name;
  }
  return {"moment_flags",
          ValueType::kUInt8,
          {"set", "height"},
          {TextAttribute("long_name", "moment flags"),
           {"flag_masks", Numbers(std::move(masks))},
           TextAttribute("flag_meanings", meanings)},
          FlagValues};
}

}  // namespace

std::vector<Variable> MomentVariables(const SchemaSettings& settings) {
  // The shift and the width share this unit. Moment copies the text into an attribute, so the
  // result does not depend on settings staying alive.
  const std::string& shift = settings.shiftUnit;
  return {
      Moment("noise_level", "noise level", "", MomentValues<&RecordMoments::noiseLevel>),
      Moment("noise_max", "noise maximum", "", MomentValues<&RecordMoments::noiseMax>),
      Moment("snr", "signal-to-noise ratio", "dB", MomentValues<&RecordMoments::snrDb>),
      Moment("doppler_shift", "Doppler shift", shift, MomentValues<&RecordMoments::dopplerShift>),
      Moment("spectral_width", "spectral width", shift, MomentValues<&RecordMoments::spectralWidth>),
      Moment("signal_power", "signal power", "", MomentValues<&RecordMoments::signalPower>),
      Moment("skewness", "skewness", "1", MomentValues<&RecordMoments::skewness>),
      Moment("kurtosis", "kurtosis", "1", MomentValues<&RecordMoments::kurtosis>),
      Point("peak_point", "point of the peak", PointValues<&RecordMoments::peakPoint>),
      Point("left_point", "first point of the signal region", PointValues<&RecordMoments::leftPoint>),
      Point("right_point", "last point of the signal region (before the first when it wraps)",
            PointValues<&RecordMoments::rightPoint>),
      Flags(),
  };
}

}  // namespace orrimap::schema
