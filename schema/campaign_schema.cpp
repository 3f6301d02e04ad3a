#include "schema/campaign_schema.h"

#include <limits>
#include <string>
#include <utility>

#include "data/spectrum_dataset.h"
#include "data/spectrum_record.h"
#include "schema/schema_attributes.h"

namespace orrimap::schema {
namespace {

Variable TimeVariable(bool position) {
  Variable v{kTime, ValueType::kFloat64, {kTime}, {}, [](const DataSetContent& content) {
               return Values(std::vector<double>{content.time});
             }};
  if (position) {
    // A position is no time of day: a CF time unit would have it read as one.
    v.attributes = {TextAttribute("long_name", "position of the file"), TextAttribute("units", "1")};
  } else {
    v.attributes = {TextAttribute("standard_name", "time"), TextAttribute("long_name", "time of the file"),
                    TextAttribute("units", "seconds since 1970-01-01 00:00:00"),
                    TextAttribute("calendar", "standard")};
  }
  return v;
}

// What one file's data set has as global attributes of its own, as variables on (time).
std::vector<Variable> FileVariables() {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  return {
      // The names stay texts, as xarray and NCO read them; `cdi = "ignore"` tells CDO's reading
      // library to leave the variable alone, which it would otherwise skip with a warning on
      // every command (it has no text fields).
      {"file",
       ValueType::kString,
       {kTime},
       {TextAttribute("long_name", "spectrum file"), TextAttribute("cdi", "ignore")},
       [](const DataSetContent& c) { return Values(std::vector<std::string>{c.dataSet.FileName}); }},
      {"minimum",
       ValueType::kFloat32,
       {kTime},
       {TextAttribute("long_name", "lowest value of the file")},
       [](const DataSetContent& c) { return Values(std::vector<float>{c.dataSet.MinVal}); }},
      {"maximum",
       ValueType::kFloat32,
       {kTime},
       {TextAttribute("long_name", "highest value of the file")},
       [](const DataSetContent& c) { return Values(std::vector<float>{c.dataSet.MaxVal}); }},
      {"second_lowest",
       ValueType::kFloat32,
       {kTime},
       {TextAttribute("long_name", "second-lowest value of the file"), FloatAttribute("_FillValue", kNaN)},
       [](const DataSetContent& c) {
         const float v = c.dataSet.SecondMinVal;
         return Values(std::vector<float>{v == kNoSecondMin ? kNaN : v});
       }},
  };
}

std::string Span(const CampaignDescription& c) {
  if (c.timeIsPosition) return "files 1 to " + std::to_string(c.files);
  return UtcTimestampOf(c.firstTime) + " to " + UtcTimestampOf(c.lastTime);
}

}  // namespace

DataSetSchema DescribeCampaign(const CampaignDescription& c, const Provenance& provenance,
                               const SchemaSettings& settings) {
  DataSetSchema schema;
  schema.dimensions.push_back({kTime, 0, true});
  for (Dimension& d : RecordDimensions(c.nsets, c.nhts, settings)) schema.dimensions.push_back(std::move(d));

  schema.variables.push_back(TimeVariable(c.timeIsPosition));
  std::vector<Variable> records = RecordVariables(settings);
  // The coordinates (and the physical heights, on (height) alone) first, as in one file's.
  for (Variable& v : records)
    if (v.dimensions.size() == 1) schema.variables.push_back(std::move(v));
  for (Variable& v : FileVariables()) schema.variables.push_back(std::move(v));
  for (Variable& v : records)
    if (v.dimensions.size() > 1) {
      v.dimensions.insert(v.dimensions.begin(), kTime);
      schema.variables.push_back(std::move(v));
    }

  const std::string records_text =
      std::to_string(c.nsets * c.nhts) + " records of " + std::to_string(kPointsPerRecord) + " points";
  schema.attributes = {
      TextAttribute("Conventions", "CF-1.8"),
      TextAttribute("title", "Spectra of " + c.folder + ", " + Span(c)),
      TextAttribute("history", provenance.time + " " + provenance.program + " convert --combine of " +
                                   std::to_string(c.files) + " files in " + c.folder),
      TextAttribute("source", std::to_string(c.files) + " spectrum files, " + records_text +
                                  " each, read by " + provenance.program),
      IntAttribute("NSETS", c.nsets),
      IntAttribute("NHTS", c.nhts),
  };
  for (Attribute& a : MomentSettingAttributes(settings)) schema.attributes.push_back(std::move(a));
  return schema;
}

}  // namespace orrimap::schema
