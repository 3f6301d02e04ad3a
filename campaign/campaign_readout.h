#pragma once
// What a pointer over a section names: the row under a height, and the read-out of a cell (the
// file, its time, the record and the value), for the Campaign window's hover and click.
#include <cstddef>
#include <string>

#include "campaign/campaign_section.h"
#include "campaign/file_time.h"
#include "campaign/height_axis.h"

namespace orrimap {

// The row (from 0) whose cell holds the height coordinate `y`, or -1 outside the rows.
int RowAtHeight(const HeightAxis& axis, int rows, double y);

// "k_20240115_103000.tl  2024-01-15 10:30:00 UTC  record 5 (set 1, height 5)  snr 12.3456",
// the file's name without its folder, its time as the rule gives it (a position as "file 7"),
// and the value with six significant digits, "no signal" in a cell without one, "-" where the
// quantity is not defined. `column` and `row` from 0, `quantity` a position in the selection.
std::string CellReadout(const CampaignSection& section, int column, int row, std::size_t quantity,
                        TimeSource source, int nhts);

}  // namespace orrimap
