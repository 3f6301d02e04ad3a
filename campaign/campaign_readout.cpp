/*
 * Turns a pointer's place over a section into a row, and a cell into its line of text, with the
 * record's set and height worked out from the row.
 */
#include "campaign/campaign_readout.h"

#include <cmath>
#include <cstdio>

#include "base/file_names.h"
#include "campaign/time_axis.h"
#include "data/spectrum_record.h"
#include "moments/moment_quantities.h"

namespace orrimap {

int RowAtHeight(const HeightAxis& axis, int rows, double y) {
  // Rows are centred on their coordinates: with start 100 and step 50, y = 174 gives 1.48 and so
  // row 1. The range is tested before the cast, and a NaN fails it and gives -1.
  const double row = std::round((y - axis.start) / axis.step);
  return row >= 0 && row < rows ? static_cast<int>(row) : -1;
}

std::string CellReadout(const CampaignSection& section, int column, int row, std::size_t quantity,
                        TimeSource source, int nhts) {
  const CampaignColumn& c = *section.columns.at(static_cast<std::size_t>(column));
  const int record = RecordOfRow(section.selection.rows, row, nhts);
  std::string text(LastPartOf(c.file));
  text += "  ";
  text += source == TimeSource::kOrder ? "file " + std::to_string(static_cast<long long>(c.time))
                                       : UtcText(c.time) + " UTC";
  text += "  record " + std::to_string(record) + " (set " + std::to_string(SetOfRecord(record, nhts)) +
          ", height " + std::to_string((record - 1) % nhts + 1) + ")  ";
  text += kMomentQuantities[section.selection.quantities.at(quantity)].name;
  text += ' ';
  const float value = c.Value(quantity, row);
  // Tested before the value, since ColumnOf stores numbers for records without a signal too.
  if (c.noSignal.at(static_cast<std::size_t>(row))) {
    text += "no signal";
  } else if (std::isnan(value)) {
    text += "-";
  } else {
    char number[32];
    std::snprintf(number, sizeof number, "%.6g", static_cast<double>(value));
    text += number;
  }
  return text;
}

}  // namespace orrimap
