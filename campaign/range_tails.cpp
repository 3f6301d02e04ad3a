#include "campaign/range_tails.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace orrimap {

std::size_t RangeTails::Room(std::size_t needed) { return 2 * needed + 1024; }

// A value enters an end when it lies within what the end keeps (or when the end holds the whole
// set): the end then stays the smallest (largest) values of the set. Past its room, the values
// beyond are let go: still the smallest (largest) of the set, fewer of them.
template <typename Before>
void RangeTails::AddTo(End& end, std::span<const float> values, std::size_t before, std::size_t room,
                       Before first) {
  if (end.lost) return;
  const bool whole = end.kept.size() + end.entering.size() == before;
  if (!whole && end.kept.empty()) {
    end.lost = true;  // nothing kept to compare with
    return;
  }
  for (const float v : values)
    if (whole || !first(end.kept.back(), v)) end.entering.push_back(v);
  if (end.entering.size() >= 2 * room + 1024) Settle(end, room, first);
}

template <typename Before>
void RangeTails::Settle(End& end, std::size_t room, Before first) {
  if (end.entering.empty()) return;
  std::vector<float>& entering = end.entering;
  // Only the `room` first of those entering can stay.
  if (entering.size() > room) {
    std::nth_element(entering.begin(), entering.begin() + static_cast<std::ptrdiff_t>(room), entering.end(),
                     first);
    entering.resize(room);
  }
  std::sort(entering.begin(), entering.end(), first);
  std::vector<float> merged;
  merged.reserve(end.kept.size() + entering.size());
  std::merge(end.kept.begin(), end.kept.end(), entering.begin(), entering.end(), std::back_inserter(merged),
             first);
  if (merged.size() > room) merged.resize(room);
  end.kept = std::move(merged);
  entering.clear();
}

template <typename Before>
void RangeTails::RemoveFrom(End& end, std::span<const float> values, Before first) {
  if (end.lost || end.kept.empty()) return;
  // A value within what is kept is there (equal ones count alike); one beyond it changes nothing.
  std::vector<float> leaving;
  for (const float v : values)
    if (!first(end.kept.back(), v)) leaving.push_back(v);
  if (leaving.empty()) return;
  std::sort(leaving.begin(), leaving.end(), first);
  std::vector<float> rest;
  rest.reserve(end.kept.size());
  std::set_difference(end.kept.begin(), end.kept.end(), leaving.begin(), leaving.end(),
                      std::back_inserter(rest), first);
  if (rest.size() + leaving.size() != end.kept.size()) end.lost = true;  // not values of the set
  end.kept = std::move(rest);
}

template <typename Before>
void RangeTails::FindAgain(End& end, std::size_t room, const EveryValue& all, Before first) {
  // The `room` first values in order, keeping fewer than twice that many at any time.
  std::vector<float> kept;
  bool bounded = false;
  float bound = 0;
  all([&](float v) {
    if (bounded && !first(v, bound)) return;
    kept.push_back(v);
    if (kept.size() < 2 * room + 1024) return;
    std::nth_element(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(room), kept.end(), first);
    kept.resize(room);
    bound = *std::max_element(kept.begin(), kept.end(), first);
    bounded = true;
  });
  std::sort(kept.begin(), kept.end(), first);
  if (kept.size() > room) kept.resize(room);
  end.kept = std::move(kept);
  end.entering.clear();
  end.lost = false;
}

void RangeTails::Add(std::span<const float> values) {
  const std::size_t before = count_;
  count_ += values.size();
  const RobustRangeRanks needed = RanksOfRobustRange(count_);
  AddTo(low_, values, before, Room(needed.smallest), std::less<float>());
  AddTo(high_, values, before, Room(needed.largest), std::greater<float>());
}

void RangeTails::Remove(std::span<const float> values) {
  // What is kept is taken from the set as it stands before the values go.
  const RobustRangeRanks needed = RanksOfRobustRange(count_);
  Settle(low_, Room(needed.smallest), std::less<float>());
  Settle(high_, Room(needed.largest), std::greater<float>());
  count_ -= std::min(count_, values.size());
  RemoveFrom(low_, values, std::less<float>());
  RemoveFrom(high_, values, std::greater<float>());
}

ValueRange RangeTails::Range(ScaleKind kind, const EveryValue& all) {
  const RobustRangeRanks needed = RanksOfRobustRange(count_);
  Settle(low_, Room(needed.smallest), std::less<float>());
  Settle(high_, Room(needed.largest), std::greater<float>());
  // An end that keeps fewer than the range needs, and not the whole set, is found again.
  const auto short_of = [this](const End& end, std::size_t n) {
    return end.lost || (end.kept.size() < n && end.kept.size() != count_);
  };
  if (short_of(low_, needed.smallest)) FindAgain(low_, Room(needed.smallest), all, std::less<float>());
  if (short_of(high_, needed.largest)) FindAgain(high_, Room(needed.largest), all, std::greater<float>());
  return RobustRangeOfRanks(
      count_,
      [this](std::size_t rank) -> double {
        return rank < low_.kept.size() ? low_.kept[rank] : high_.kept[count_ - 1 - rank];
      },
      kind);
}

}  // namespace orrimap
