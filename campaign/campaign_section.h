#pragma once
// A time-height section of a campaign: the columns of its files in time order, where each lies
// along the time axis, and the range each quantity's colour scale spans. A section shares its
// columns (each is immutable once made): the Campaign window, the section being made and the
// section shown hold one copy of each file's values between them.
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaign_column.h"
#include "campaign/colour_scale.h"
#include "campaign/time_axis.h"

namespace orrimap {

using SharedColumn = std::shared_ptr<const CampaignColumn>;

struct CampaignSection {
  CampaignSelection selection;
  std::vector<SharedColumn> columns;  // sorted by time, equal times in the order given; none null
  std::vector<TimeSpan> spans;        // each column's place on the time axis (ColumnSpans)
  int rows = 0;

  // The time axis from the first column's start to the last one's end.
  double Start() const { return spans.empty() ? 0 : spans.front().start; }
  double End() const { return spans.empty() ? 1 : spans.back().end; }
};

// The section of `columns` (any order; every one of `selection`'s rows), sharing them. Throws
// std::invalid_argument when the columns' rows differ or one is null.
CampaignSection MakeSection(std::vector<SharedColumn> columns, const CampaignSelection& selection);
// The same for columns of its own, taken over (no values copied).
CampaignSection MakeSection(std::vector<CampaignColumn> columns, const CampaignSelection& selection);

// The range of quantity `quantity`: the one given for its name in `given` (the last there), or
// the robust range of its values on its scale.
ValueRange RangeOf(const CampaignSection& section, std::size_t quantity,
                   const std::vector<QuantityRange>& given);

// RangeOf of every quantity of the section, in the selection's order.
std::vector<ValueRange> RangesOf(const CampaignSection& section, const std::vector<QuantityRange>& given);

// The folder files lie in: the folder all their names share ("." for names without one).
std::string CommonFolder(const std::vector<std::string>& names);

}  // namespace orrimap
