#pragma once
// The robust range (RobustRange) of a set of finite values that changes a batch at a time, as a
// growing section's quantity does: a file's column added, or a rewritten file's column taken away
// and its new one added. Only the values at either end are kept: the smallest and the largest,
// some 2 % of them each, with room to spare (RanksOfRobustRange's and as many again), so that a
// batch costs about its own values and the ends kept, not all the values. The ends kept are
// always the very smallest and largest of the set (equal values counted as often as they are
// there); once the ranks the range needs have moved past what is kept (the set grew on the
// other side, or values were taken away), the ends are found again from all the values.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "campaign/colour_scale.h"

namespace orrimap {

class RangeTails {
 public:
  // Calls `use` with every value of the set (to find the ends again).
  using EveryValue = std::function<void(const std::function<void(float)>& use)>;

  // Adds `values` (finite) to the set.
  void Add(std::span<const float> values);
  // Takes `values` away, each one added before (the values of a batch added earlier).
  void Remove(std::span<const float> values);
  std::size_t Count() const { return count_; }
  // RobustRange of the set; `all` gives the set's values when the ends must be found again.
  ValueRange Range(ScaleKind kind, const EveryValue& all);

  // How many values are kept at either end (for the tests and the benchmarks).
  std::size_t KeptSmallest() const { return low_.kept.size(); }
  std::size_t KeptLargest() const { return high_.kept.size(); }

 private:
  // One end: the smallest values of the set in ascending order (ordered by std::less), or the
  // largest in descending order (by std::greater); with the values added since that enter it,
  // merged in once they are many or the end is looked at, so that a step of many columns pays
  // one merge.
  struct End {
    std::vector<float> kept;
    std::vector<float> entering;
    bool lost = false;  // values were taken away past what is kept: found again when needed
  };
  template <typename Before>
  void AddTo(End& end, std::span<const float> values, std::size_t before, std::size_t room, Before first);
  template <typename Before>
  void Settle(End& end, std::size_t room, Before first);
  template <typename Before>
  void RemoveFrom(End& end, std::span<const float> values, Before first);
  template <typename Before>
  void FindAgain(End& end, std::size_t room, const EveryValue& all, Before first);
  // The values an end keeps at most, for the set's count: what the range needs and as many again.
  static std::size_t Room(std::size_t needed);

  std::size_t count_ = 0;
  End low_, high_;
};

}  // namespace orrimap
