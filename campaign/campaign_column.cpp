/*
 * Turns the text of a row choice and a list of quantities into numbers, then reduces a loaded data
 * set to the cells they pick. The parsers work on text alone; CheckRows needs the data set's size
 * and has to pass before ColumnOf, which takes the rows as valid. Rows count from 0 and records
 * from 1, and RecordOfRow converts between them.
 */
#include "campaign/campaign_column.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "data/spectrum_dataset.h"
#include "moments/moment_columns.h"

namespace orrimap {

CampaignRows ParseRows(std::string_view text) {
  if (text == "records") return {};
  constexpr std::string_view kHeight = "height:";
  if (text.substr(0, kHeight.size()) == kHeight) {
    const std::string_view digits = text.substr(kHeight.size());
    int set = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), set);
    // from_chars stops at the first character it cannot use, so the end test is what turns away
    // "height:3x"; a number too large for int comes back as an error code. Set 0 is refused
    // because 0 stands for every record.
    if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() && set >= 1)
      return {set};
  }
  throw std::invalid_argument("'" + std::string(text) +
                              "' is neither records nor height:S (S a data set from 1)");
}

void CheckRows(const CampaignRows& rows, int nsets) {
  if (rows.set > nsets)
    throw std::invalid_argument("height:" + std::to_string(rows.set) + " names a data set beyond NSets " +
                                std::to_string(nsets));
}

int RowCount(const CampaignRows& rows, int nsets, int nhts) { return rows.set == 0 ? nsets * nhts : nhts; }

int RecordOfRow(const CampaignRows& rows, int row, int nhts) {
  // With 15 heights, row 4 of set 2 is record (2 - 1) * 15 + 4 + 1 = 20; with every record chosen,
  // row 4 is record 5.
  return rows.set == 0 ? row + 1 : (rows.set - 1) * nhts + row + 1;
}

std::size_t MomentColumnIndex(std::string_view name) {
  std::string known;
  for (std::size_t i = 0; i < kMomentColumns.size(); ++i) {
    if (kMomentColumns[i].name == name) return i;
    known += (i ? ", " : "") + std::string(kMomentColumns[i].name);
  }
  throw std::invalid_argument("'" + std::string(name) + "' is no quantity of the moments (" + known + ")");
}

std::vector<std::size_t> ParseQuantities(std::string_view text) {
  std::vector<std::size_t> out;
  for (;;) {
    const std::size_t comma = text.find(',');
    // Without a comma substr(0, npos) takes the whole rest, so the last name is looked up before
    // the loop returns.
    out.push_back(MomentColumnIndex(text.substr(0, comma)));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

CampaignColumn ColumnOf(const SpectrumDataSet& ds, const CampaignSelection& selection) {
  CampaignColumn column;
  column.file = ds.FileName;
  column.rows = RowCount(selection.rows, ds.NSets, ds.NHts);
  const auto rows = static_cast<std::size_t>(column.rows);
  // Filled with NaN first, so that a quantity without a value for a record simply leaves its cell
  // untouched.
  column.values.assign(selection.quantities.size() * rows, std::numeric_limits<float>::quiet_NaN());
  column.noSignal.assign(rows, 0);
  for (int row = 0; row < column.rows; ++row) {
    const int record = RecordOfRow(selection.rows, row, ds.NHts);
    const RecordMoments m = ComputeRecordMoments(ds.Records()[record - 1], selection.moments);
    // Values are stored even for a row flagged here, so readers have to test the flag as well as
    // NaN.
    column.noSignal[static_cast<std::size_t>(row)] = (m.flags & (kNoSignal | kTooNarrow)) != 0;
    for (std::size_t q = 0; q < selection.quantities.size(); ++q) {
      if (const std::optional<double> v = kMomentColumns[selection.quantities[q]].value(m))
        column.values[q * rows + static_cast<std::size_t>(row)] = static_cast<float>(*v);
    }
  }
  return column;
}

}  // namespace orrimap
