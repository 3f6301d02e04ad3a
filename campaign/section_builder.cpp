/*
 * Keeps the columns sorted by time and then file position, next to one running tail record per
 * quantity. Put changes both together: it takes a replaced column's values out of the tails before
 * the new ones go in. Section and Ranges then read that state, so they can be called after any
 * Put.
 */
#include "campaign/section_builder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "moments/moment_quantities.h"

namespace orrimap {

// The tails are sized from selection_, not from the parameter, which has been moved from by then;
// selection_ must stay declared before tails_.
SectionBuilder::SectionBuilder(CampaignSelection selection, std::vector<QuantityRange> given)
    : selection_(std::move(selection)), given_(std::move(given)), tails_(selection_.quantities.size()) {}

std::vector<SectionBuilder::Placed>::iterator SectionBuilder::PlaceOf(double time, std::size_t position) {
  return std::lower_bound(columns_.begin(), columns_.end(), std::pair{time, position},
                          [](const Placed& p, const std::pair<double, std::size_t>& at) {
                            return p.time < at.first || (p.time == at.first && p.position < at.second);
                          });
}

void SectionBuilder::SignalValues(const CampaignColumn& column, std::size_t quantity,
                                  std::vector<float>& out) const {
  out.clear();
  for (int row = 0; row < column.rows; ++row) {
    const float v = column.Value(quantity, row);
    // NaN and infinite values are left out too, so they never reach the tails.
    if (!column.noSignal[static_cast<std::size_t>(row)] && std::isfinite(v)) out.push_back(v);
  }
}

void SectionBuilder::Put(std::size_t position, SharedColumn column) {
  if (!column) throw std::invalid_argument("a section's column is missing");
  // The rows of the section are those of its columns: the first column's, until it is the only
  // one and is replaced.
  const auto old = timeOf_.find(position);
  // With one column of 40 rows at position 3, Put(3) with 50 rows is accepted, but Put(4) with 50
  // rows throws.
  const bool alone = columns_.size() == 1 && old != timeOf_.end();
  if (!columns_.empty() && !alone && column->rows != rows_)
    throw std::invalid_argument("the files' columns have different numbers of rows");
  std::vector<float> values;
  if (old != timeOf_.end()) {
    // Looked up by the old time, since the new column may carry another.
    const auto at = PlaceOf(old->second, position);
    for (std::size_t q = 0; q < tails_.size(); ++q) {
      SignalValues(*at->column, q, values);
      tails_[q].Remove(values);
    }
    columns_.erase(at);
    // Without this the emplace below would keep the old time, as it does not overwrite a key.
    timeOf_.erase(old);
  }
  rows_ = column->rows;
  for (std::size_t q = 0; q < tails_.size(); ++q) {
    SignalValues(*column, q, values);
    tails_[q].Add(values);
  }
  // Read before the column is moved from.
  const double time = column->time;
  columns_.insert(PlaceOf(time, position), Placed{time, position, std::move(column)});
  timeOf_.emplace(position, time);
}

CampaignSection SectionBuilder::Section() const {
  CampaignSection section;
  section.selection = selection_;
  section.rows = columns_.empty() ? 0 : rows_;
  std::vector<double> times;
  times.reserve(columns_.size());
  section.columns.reserve(columns_.size());
  for (const Placed& p : columns_) {
    times.push_back(p.time);
    section.columns.push_back(p.column);
  }
  // Needs ascending times, which the order of columns_ gives. Times 0, 300, 600, 3000 have median
  // 300, so the third span ends at 900.
  section.spans = ColumnSpans(times);
  return section;
}

std::vector<ValueRange> SectionBuilder::Ranges() {
  std::vector<ValueRange> ranges;
  for (std::size_t q = 0; q < tails_.size(); ++q) {
    const std::string_view name = kMomentQuantities[selection_.quantities[q]].name;
    const auto given =
        std::find_if(given_.rbegin(), given_.rend(), [&](const QuantityRange& r) { return r.name == name; });
    if (given != given_.rend()) {
      ranges.push_back(given->range);
      continue;
    }
    // The walk over all columns is passed as a callback, so it costs nothing unless Range calls
    // it.
    ranges.push_back(tails_[q].Range(ScaleKindOf(name), [this, q](const std::function<void(float)>& use) {
      std::vector<float> values;
      for (const Placed& p : columns_) {
        SignalValues(*p.column, q, values);
        for (const float v : values) use(v);
      }
    }));
  }
  return ranges;
}

}  // namespace orrimap
