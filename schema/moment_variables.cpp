#include "schema/moment_variables.h"

#include <limits>
#include <optional>
#include <string>

#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "schema/schema_attributes.h"

namespace orrimap::schema {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The quantity's value of every record, as its type stores it: NaN or kNoPoint where it is not
// defined.
Numbers QuantityValues(const MomentQuantity& quantity, const DataSetContent& content) {
  const std::vector<RecordMoments>& records = content.moments.records;
  switch (quantity.type) {
    case QuantityType::kDouble: {
      std::vector<double> values;
      values.reserve(records.size());
      for (const RecordMoments& m : records) values.push_back(quantity.value(m).value_or(kNaN));
      return values;
    }
    case QuantityType::kPoint:
    case QuantityType::kCount: {
      std::vector<std::int32_t> values;
      values.reserve(records.size());
      for (const RecordMoments& m : records) {
        const std::optional<double> v = quantity.value(m);
        values.push_back(v ? static_cast<std::int32_t>(*v) : kNoPoint);
      }
      return values;
    }
    case QuantityType::kFlags: {
      std::vector<std::uint16_t> values;
      values.reserve(records.size());
      for (const RecordMoments& m : records) values.push_back(m.flags);
      return values;
    }
  }
  return {};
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
  v.attributes.push_back({"flag_masks", Numbers(std::move(masks))});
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

Variable VariableOf(const MomentQuantity& quantity, const SchemaSettings& settings) {
  const MomentQuantity* q = &quantity;
  Variable v{std::string(quantity.name),
             TypeOf(quantity.type),
             {"set", "height"},
             {TextAttribute("long_name", std::string(quantity.longName))},
             [q](const DataSetContent& content) { return QuantityValues(*q, content); }};
  if (const std::string units = UnitsOf(quantity, settings); !units.empty())
    v.attributes.push_back(TextAttribute("units", units));
  if (quantity.type == QuantityType::kDouble) v.attributes.push_back(DoubleAttribute("_FillValue", kNaN));
  if (quantity.type == QuantityType::kPoint) v.attributes.push_back(IntAttribute("_FillValue", kNoPoint));
  if (quantity.type == QuantityType::kFlags) AddFlagAttributes(v);
  return v;
}

}  // namespace

std::vector<Variable> MomentVariables(const SchemaSettings& settings) {
  std::vector<Variable> variables;
  for (const MomentQuantity* quantity : GivenQuantities(settings.moments))
    variables.push_back(VariableOf(*quantity, settings));
  return variables;
}

}  // namespace orrimap::schema
