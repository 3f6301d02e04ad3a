#include "campaign/campaign_section.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/file_names.h"
#include "moments/moment_quantities.h"

namespace orrimap {

CampaignSection MakeSection(std::vector<SharedColumn> columns, const CampaignSelection& selection) {
  CampaignSection section;
  section.selection = selection;
  if (std::find(columns.begin(), columns.end(), nullptr) != columns.end())
    throw std::invalid_argument("a section's column is missing");
  std::stable_sort(columns.begin(), columns.end(),
                   [](const SharedColumn& a, const SharedColumn& b) { return a->time < b->time; });
  if (!columns.empty()) section.rows = columns.front()->rows;
  for (const SharedColumn& c : columns)
    if (c->rows != section.rows)
      throw std::invalid_argument("the files' columns have different numbers of rows");
  std::vector<double> times;
  times.reserve(columns.size());
  for (const SharedColumn& c : columns) times.push_back(c->time);
  section.spans = ColumnSpans(times);
  section.columns = std::move(columns);
  return section;
}

CampaignSection MakeSection(std::vector<CampaignColumn> columns, const CampaignSelection& selection) {
  std::vector<SharedColumn> shared;
  shared.reserve(columns.size());
  for (CampaignColumn& c : columns) shared.push_back(std::make_shared<const CampaignColumn>(std::move(c)));
  return MakeSection(std::move(shared), selection);
}

namespace {

// Calls `use` with each finite value of quantity `quantity` in a cell with a signal.
template <typename Use>
void ForEachSignalValue(const CampaignSection& section, std::size_t quantity, Use use) {
  for (const SharedColumn& c : section.columns)
    for (int row = 0; row < c->rows; ++row) {
      const float v = c->Value(quantity, row);
      if (!c->noSignal[static_cast<std::size_t>(row)] && std::isfinite(v)) use(v);
    }
}

}  // namespace

ValueRange RangeOf(const CampaignSection& section, std::size_t quantity,
                   const std::vector<QuantityRange>& given) {
  const std::string_view name = kMomentQuantities[section.selection.quantities[quantity]].name;
  for (auto it = given.rbegin(); it != given.rend(); ++it)
    if (it->name == name) return it->range;
  // Counted first, then ranked from the few values at either end: no copy of the day's cells.
  std::size_t count = 0;
  ForEachSignalValue(section, quantity, [&](float) { ++count; });
  RobustRangeOfStream stream(count);
  ForEachSignalValue(section, quantity, [&](float v) { stream.Add(v); });
  return stream.Range(ScaleKindOf(name));
}

std::vector<ValueRange> RangesOf(const CampaignSection& section, const std::vector<QuantityRange>& given) {
  std::vector<ValueRange> ranges;
  for (std::size_t q = 0; q < section.selection.quantities.size(); ++q)
    ranges.push_back(RangeOf(section, q, given));
  return ranges;
}

std::string CommonFolder(const std::vector<std::string>& names) {
  if (names.empty()) return ".";
  // Folders end in their separator: the common start of two, cut back to its last separator, is
  // the folder both lie in.
  std::string common(FolderOf(names.front()));
  for (const std::string& name : names) {
    const std::string_view folder = FolderOf(name);
    const auto [end, unused] = std::mismatch(common.begin(), common.end(), folder.begin(), folder.end());
    // From "/data/a/" and "/data/ab/" the common start is "/data/a"; cutting its last part "a"
    // leaves "/data/". Without that cut a shared beginning of two folder names would pass for a
    // folder.
    common.erase(end, common.end());
    common.resize(common.size() - LastPartOf(common).size());
  }
  if (common.empty()) return ".";
  if (common.size() > 1) common.pop_back();  // "/data/" as "/data", "/" as it is
  return common;
}

}  // namespace orrimap
