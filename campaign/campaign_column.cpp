/*
 * Reads the texts that select a section's rows and quantities, and reduces a loaded data set to
 * the column they describe. ColumnOf sizes the column with RowCount, computes the moments of the
 * selected records alone and stores them quantity by quantity. It does not check the rows against
 * NSets itself, so a set that CheckRows would refuse must not reach it: the span would run past
 * the records.
 */
#include "campaign/campaign_column.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "data/spectrum_dataset.h"
#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"

namespace orrimap {

CampaignRows ParseRows(std::string_view text) {
  if (text == "records") return {};
  constexpr std::string_view kHeight = "height:";
  if (text.substr(0, kHeight.size()) == kHeight) {
    const std::string_view digits = text.substr(kHeight.size());
    int set = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), set);
    // from_chars stops at the first character that is no digit, so the test on end refuses
    // "height:3x". Set 0 is refused because it stands for every record.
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
  // With 18 heights, row 4 of set 2 is record 18 + 4 + 1 = 23.
  return rows.set == 0 ? row + 1 : (rows.set - 1) * nhts + row + 1;
}

std::size_t MomentColumnIndex(std::string_view name) {
  std::string known;
  for (std::size_t i = 0; i < kMomentQuantities.size(); ++i) {
    if (kMomentQuantities[i].name == name) return i;
    known += (i ? ", " : "") + std::string(kMomentQuantities[i].name);
  }
  throw std::invalid_argument("'" + std::string(name) + "' is no quantity of the moments (" + known + ")");
}

std::vector<std::size_t> ParseQuantities(std::string_view text) {
  std::vector<std::size_t> out;
  for (;;) {
    const std::size_t comma = text.find(',');
    // Without a comma the position is npos and substr takes the rest. An empty piece, as after a
    // trailing comma, is looked up like any other name.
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
  column.values.assign(selection.quantities.size() * rows, std::numeric_limits<float>::quiet_NaN());
  column.noSignal.assign(rows, 0);
  // The rows' records: every profile, or the one profile of the rows' data set.
  const int first = selection.rows.set == 0 ? 0 : (selection.rows.set - 1) * ds.NHts;
  // The offset counts from 0: set 3 of 18 heights starts at 36. The moments are then indexed by
  // row, not by record number.
  const DataSetMoments moments =
      ComputeRecordsMoments(std::span(ds.Records() + first, rows), ds.NHts, selection.moments);
  for (int row = 0; row < column.rows; ++row) {
    const RecordMoments& m = moments.records[static_cast<std::size_t>(row)];
    column.noSignal[static_cast<std::size_t>(row)] = (m.flags & (kNoSignal | kTooNarrow)) != 0;
    for (std::size_t q = 0; q < selection.quantities.size(); ++q) {
      // A quantity without a value leaves the NaN of the fill in place.
      if (const std::optional<double> v = kMomentQuantities[selection.quantities[q]].value(m))
        column.values[q * rows + static_cast<std::size_t>(row)] = static_cast<float>(*v);
    }
  }
  return column;
}

}  // namespace orrimap
