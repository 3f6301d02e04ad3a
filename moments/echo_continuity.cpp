/*
 * Picks one peak per height so that the echoes follow each other through a profile, then shifts
 * them by whole turns. ChooseEchoes reads the strided peak table through Profile, takes an anchor
 * from Start, and walks up and then down from it, writing echoPeak. UnfoldEchoShifts repeats that
 * walk from the height ChooseEchoes returned, so each record's echoPeak and dopplerShift must be
 * set before it runs.
 */
#include "moments/echo_continuity.h"

#include <cmath>

#include "moments/moment_arithmetic.h"

namespace orrimap::detail {
namespace {

// The distance of two shifts in points on the circle of 256 points.
double Apart(double a, double b) { return std::fabs(std::remainder(a - b, 256.0)); }

// Were a NaN width left in, the sum in Near would be NaN and the reach would fall to 8, losing the
// other peak's width.
double WidthOrZero(double w) { return std::isnan(w) ? 0.0 : w; }

bool Near(const PeakMoments& a, const PeakMoments& b) {
  const double wa = WidthOrZero(a.spectralWidth);
  const double wb = WidthOrZero(b.spectralWidth);
  // Widths 2 and 3 reach 15 points; widths 1 and 1 give 6, raised to 8. A NaN shift makes the
  // comparison below false, so such a peak is near nothing.
  const double reach = 3 * (wa + wb);
  return Apart(a.dopplerShift, b.dopplerShift) <= (reach > 8 ? reach : 8);
}

// A higher SNR: a number above any NaN.
bool Higher(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

class Profile {
 public:
  Profile(std::span<RecordMoments> records, std::span<const PeakMoments> peaks, std::size_t stride)
      : records_(records), peaks_(peaks), stride_(stride) {}

  int Heights() const { return static_cast<int>(records_.size()); }
  std::span<const PeakMoments> PeaksOf(int h) const {
    // Each height owns `stride` slots, of which the first peakCount are in use; the rest are left
    // out of the span.
    return peaks_.subspan(std::size_t(h) * stride_, std::size_t(records_[std::size_t(h)].peakCount));
  }
  bool Continued(int h, int i) const {
    const PeakMoments& p = PeaksOf(h)[std::size_t(i)];
    for (const int n : {h - 1, h + 1}) {
      if (n < 0 || n >= Heights()) continue;
      for (const PeakMoments& q : PeaksOf(n))
        if (Near(p, q)) return true;
    }
    return false;
  }

 private:
  std::span<RecordMoments> records_;
  std::span<const PeakMoments> peaks_;
  std::size_t stride_;
};

struct Place {
  int height = -1;
  int peak = -1;
};

Place Start(const Profile& profile) {
  Place continued;
  Place any;
  double continuedSnr = kNaN;
  double anySnr = kNaN;
  for (int h = 0; h < profile.Heights(); ++h) {
    const std::span<const PeakMoments> peaks = profile.PeaksOf(h);
    for (int i = 0; i < static_cast<int>(peaks.size()); ++i) {
      const double snr = peaks[std::size_t(i)].snrDb;
      // The height test lets the first peak in even when its SNR is NaN; after that Higher is
      // strict, so a tie keeps the lower height and the earlier peak.
      if (any.height < 0 || Higher(snr, anySnr)) any = {h, i}, anySnr = snr;
      if (profile.Continued(h, i) && (continued.height < 0 || Higher(snr, continuedSnr)))
        continued = {h, i}, continuedSnr = snr;
    }
  }
  return continued.height >= 0 ? continued : any;
}

}  // namespace

int ChooseEchoes(std::span<RecordMoments> records, std::span<const PeakMoments> peaks, std::size_t stride) {
  const Profile profile(records, peaks, stride);
  for (RecordMoments& m : records) m.echoPeak = -1;
  const Place start = Start(profile);
  if (start.height < 0) return -1;
  records[std::size_t(start.height)].echoPeak = start.peak;
  const PeakMoments* first = &profile.PeaksOf(start.height)[std::size_t(start.peak)];
  // A NaN shift gives nothing to measure from; with nullptr the first admissible candidate wins
  // until an echo with a number is met.
  if (std::isnan(first->dopplerShift)) first = nullptr;
  for (const int step : {1, -1}) {
    const PeakMoments* last = first;  // the last echo whose shift is a number
    for (int h = start.height + step; h >= 0 && h < profile.Heights(); h += step) {
      const std::span<const PeakMoments> candidates = profile.PeaksOf(h);
      // A height without peaks leaves `last` as it is, so the walk carries on across the gap.
      if (candidates.empty()) continue;
      // The array is of fixed size, so peakCount must not exceed kMostPeaks.
      bool continued[kMostPeaks];
      bool anyContinued = false;
      for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        continued[i] = profile.Continued(h, i);
        if (continued[i]) anyContinued = true;
      }
      int best = -1;
      double bestApart = kNaN;
      for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        if (anyContinued && !continued[i]) continue;
        // With the last echo at 120, a candidate at -126 is 10 points away around the circle and
        // beats one at 100, which is 20 away.
        const double apart = last ? Apart(candidates[std::size_t(i)].dopplerShift, last->dopplerShift) : kNaN;
        if (best < 0 || (!std::isnan(apart) && (std::isnan(bestApart) || apart < bestApart)))
          best = i, bestApart = apart;
      }
      records[std::size_t(h)].echoPeak = best;
      if (!std::isnan(candidates[std::size_t(best)].dopplerShift)) last = &candidates[std::size_t(best)];
    }
  }
  return start.height;
}

void UnfoldEchoShifts(std::span<RecordMoments> records, int start, double turn) {
  for (RecordMoments& m : records) m.unfoldedShift = m.dopplerShift;
  if (start < 0) return;
  const int heights = static_cast<int>(records.size());
  for (const int step : {1, -1}) {
    double last = records[std::size_t(start)].unfoldedShift;  // the last that is a number, or NaN
    for (int h = start + step; h >= 0 && h < heights; h += step) {
      RecordMoments& m = records[std::size_t(h)];
      if (m.echoPeak < 0) continue;
      // With a turn of 256 and `last` at 120, a shift of -126 becomes 130. The next height is
      // measured from 130, so -100 there becomes 156 and turns can add up along the walk.
      m.unfoldedShift = std::isnan(last) ? m.dopplerShift : Unfold(m.dopplerShift, last, turn);
      if (!std::isnan(m.unfoldedShift)) last = m.unfoldedShift;
    }
  }
}

}  // namespace orrimap::detail
