#include "schema/moment_variables.h"

#include <limits>
#include <numeric>
#include <optional>
#include <string>

#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "schema/schema_attributes.h"

namespace orrimap::schema {
namespace {

// NaN compares unequal even to itself, so a reader has to test for this fill value with isnan, not
// with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values of one quantity, as its type stores them: NaN or kNoPoint where it is not defined.
class QuantityColumn {
 public:
  QuantityColumn(QuantityType type, std::size_t count) : type_(type) {
    if (type == QuantityType::kDouble) doubles_.reserve(count);
    if (type == QuantityType::kPoint || type == QuantityType::kCount) ints_.reserve(count);
    if (type == QuantityType::kFlags) flags_.reserve(count);
  }
  void Add(std::optional<double> v) {
    switch (type_) {
      case QuantityType::kDouble:
        doubles_.push_back(v.value_or(kNaN));
        return;
      case QuantityType::kPoint:
      case QuantityType::kCount:
        ints_.push_back(v ? static_cast<std::int32_t>(*v) : kNoPoint);
        return;
      case QuantityType::kFlags:
        flags_.push_back(static_cast<std::uint16_t>(v.value_or(0)));
        return;
    }
  }
  Values Take() {
    switch (type_) {
      case QuantityType::kDouble:
        return std::move(doubles_);
      case QuantityType::kPoint:
      case QuantityType::kCount:
        return std::move(ints_);
      case QuantityType::kFlags:
        return std::move(flags_);
    }
    return {};
  }

 private:
  QuantityType type_;
  std::vector<double> doubles_;
  std::vector<std::int32_t> ints_;
  std::vector<std::uint16_t> flags_;
};

// The echo's value of every record.
Values QuantityValues(const MomentQuantity& quantity, const DataSetContent& content) {
  const std::vector<RecordMoments>& records = content.moments.records;
  QuantityColumn column(quantity.type, records.size());
  for (const RecordMoments& m : records) column.Add(quantity.value(m));
  return column.Take();
}

// The value of every peak slot of every record, in (record, peak) order: a fill in the slots
// after the peaks a record has.
Values PeakValues(const MomentQuantity& quantity, const DataSetContent& content) {
  const DataSetMoments& moments = content.moments;
  const std::size_t slots = static_cast<std::size_t>(moments.options.maxPeaks);
  QuantityColumn column(quantity.type, moments.records.size() * slots);
  for (std::size_t r = 0; r < moments.records.size(); ++r)
    for (std::size_t k = 0; k < slots; ++k)
      column.Add(k < static_cast<std::size_t>(moments.records[r].peakCount)
                     ? quantity.peakValue(moments.peaks[r * slots + k])
                     : std::nullopt);
  return column.Take();
}

// The echo's peak of every record, from 1; kNoPoint where there is none.
Values EchoPeakValues(const DataSetContent& content) {
  std::vector<std::int32_t> values;
  values.reserve(content.moments.records.size());
  for (const RecordMoments& m : content.moments.records)
    values.push_back(m.echoPeak >= 0 ? m.echoPeak + 1 : kNoPoint);
  return values;
}

// CF flags: each bit with its mask and its one-word meaning.
void AddFlagAttributes(Variable& v) {
  std::vector<std::uint16_t> masks;
  std::string meanings;
  for (const MomentFlagName& f : kMomentFlagNames) {
    masks.push_back(f.flag);
    if (!meanings.empty()) meanings += ' ';
    meanings += f.name;
  }
  v.attributes.push_back({"flag_masks", Values(std::move(masks))});
  v.attributes.push_back(TextAttribute("flag_meanings", meanings));
}

ValueType TypeOf(QuantityType type) {
  switch (type) {
    case QuantityType::kDouble:
      return ValueType::kFloat64;
    case QuantityType::kPoint:
    case QuantityType::kCount:
      return ValueType::kInt32;
    case QuantityType::kFlags:
      return ValueType::kUInt16;
  }
  return ValueType::kFloat64;
}

// The units attribute: none for a quantity in the spectrum's unit (the file does not know it),
// for a point, a count or the flags.
std::string UnitsOf(const MomentQuantity& quantity, const SchemaSettings& settings) {
  if (quantity.type != QuantityType::kDouble) return {};
  switch (quantity.unit) {
    case QuantityUnit::kSpectrum:
      return {};
    case QuantityUnit::kOne:
      return "1";
    case QuantityUnit::kDecibel:
      return "dB";
    case QuantityUnit::kPointStep:
      return settings.shiftUnit;
  }
  return {};
}

// Whether a variable of the quantity has a fill value: a number or a point where it is not
// defined, and every quantity of a peak in the slots after a record's peaks (a count of the echo
// is defined everywhere: 0 with no signal).
enum class Slots : bool { kEcho, kPeaks };
bool HasFill(QuantityType type, Slots slots) {
  if (type == QuantityType::kDouble || type == QuantityType::kPoint) return true;
  return slots == Slots::kPeaks && type == QuantityType::kCount;
}

Variable VariableOf(const MomentQuantity& quantity, const SchemaSettings& settings, Slots slots) {
  const MomentQuantity* q = &quantity;
  const bool peaks = slots == Slots::kPeaks;
  Variable v{peaks ? PeakVariableName(quantity.name) : std::string(quantity.name),
             TypeOf(quantity.type),
             {"set", "height"},
             {TextAttribute("long_name", std::string(quantity.longName))},
             nullptr};
  if (peaks) {
    v.dimensions.push_back(kPeak);
    v.values = [q](const DataSetContent& content) { return PeakValues(*q, content); };
  } else {
    v.values = [q](const DataSetContent& content) { return QuantityValues(*q, content); };
  }
  if (const std::string units = UnitsOf(quantity, settings); !units.empty())
    v.attributes.push_back(TextAttribute("units", units));
  if (HasFill(quantity.type, slots))
    v.attributes.push_back(quantity.type == QuantityType::kDouble ? DoubleAttribute("_FillValue", kNaN)
                                                                  : IntAttribute("_FillValue", kNoPoint));
  if (quantity.type == QuantityType::kFlags) AddFlagAttributes(v);
  return v;
}

Variable PeakCoordinate(int peaks) {
  return {kPeak,
          ValueType::kInt32,
          {kPeak},
          {TextAttribute("long_name", "peak, the strongest first")},
          [peaks](const DataSetContent&) {
            std::vector<std::int32_t> values(static_cast<std::size_t>(peaks));
            std::iota(values.begin(), values.end(), 1);
            return Values(std::move(values));
          }};
}

Variable EchoPeakVariable() {
  return {kEchoPeak,
          ValueType::kInt32,
          {"set", "height"},
          {TextAttribute("long_name", "peak chosen as the echo"), IntAttribute("_FillValue", kNoPoint)},
          EchoPeakValues};
}

}  // namespace

std::string PeakVariableName(std::string_view quantity) { return "peak_" + std::string(quantity); }

std::vector<Variable> MomentVariables(const SchemaSettings& settings) {
  const MomentOptions& options = settings.moments;
  const bool severalPeaks = options.maxPeaks > 1;
  std::vector<Variable> variables;
  if (severalPeaks) variables.push_back(PeakCoordinate(options.maxPeaks));
  const std::vector<const MomentQuantity*> given = GivenQuantities(options);
  for (const MomentQuantity* quantity : given)
    variables.push_back(VariableOf(*quantity, settings, Slots::kEcho));
  if (!severalPeaks) return variables;
  variables.push_back(EchoPeakVariable());
  for (const MomentQuantity* quantity : given)
    if (quantity->OfPeaks()) variables.push_back(VariableOf(*quantity, settings, Slots::kPeaks));
  return variables;
}

}  // namespace orrimap::schema
