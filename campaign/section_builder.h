#pragma once
// A campaign's section kept as its columns come, a few at a time: the files loading, then each
// file Follow newest loads, while the window shows the section after each step. A column goes to
// its place in time, a file's column given again replaces its own (a rewritten file), and the
// robust ranges of the quantities follow from the columns that changed (RangeTails): a step
// costs about its own columns' values and the columns' places, not the values of the whole
// section. Section() and Ranges() are what MakeSection and RangesOf give of the same columns in
// the order of their files.
#include <cstddef>
#include <map>
#include <vector>

#include "campaign/campaign_section.h"
#include "campaign/range_tails.h"

namespace orrimap {

class SectionBuilder {
 public:
  // A section of `selection`'s quantities and rows; a quantity's range given in `given` (by its
  // name, the last there) is taken as it is.
  SectionBuilder(CampaignSelection selection, std::vector<QuantityRange> given);

  // The column of the file at `position` among the campaign's files (from 0): added, or in place
  // of the one that file had. Throws std::invalid_argument, changing nothing, for no column or
  // one whose rows differ from the section's.
  void Put(std::size_t position, SharedColumn column);
  std::size_t ColumnCount() const { return columns_.size(); }

  // The section of the columns put so far, in time order (equal times in the order of their
  // files), sharing them; and each quantity's range, in the selection's order.
  CampaignSection Section() const;
  std::vector<ValueRange> Ranges();

 private:
  struct Placed {
    double time;
    std::size_t position;
    SharedColumn column;
  };
  // The place of the column with this time and position, in time order.
  std::vector<Placed>::iterator PlaceOf(double time, std::size_t position);
  // The values of quantity `quantity` in cells with a signal, as RangesOf takes them.
  void SignalValues(const CampaignColumn& column, std::size_t quantity, std::vector<float>& out) const;

  CampaignSelection selection_;
  std::vector<QuantityRange> given_;
  std::vector<Placed> columns_;           // in time order
  std::map<std::size_t, double> timeOf_;  // each position's column's time
  std::vector<RangeTails> tails_;         // per quantity
  int rows_ = 0;
};

}  // namespace orrimap
