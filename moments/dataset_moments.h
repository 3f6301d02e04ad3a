#pragma once
// The moments of a data set, profile by profile: the one road by which every consumer (the
// viewer's document, the map picture, the schema and its NetCDF files, `moments`, a campaign's
// column, the Python module) obtains them. A profile is the NHTS records of one data set, the
// lowest height first: interference lines and the echo's continuity are found across it.
//
// Each record goes through five steps, each on a copy c of its values (the spectra as loaded are
// never changed), each on by default and off by its setting of MomentOptions. Points are counted
// on around the ends (point 256 is next to point 1); "a steep fall" from point a to its outward
// neighbour b is c(b) < c(a) / 2 in double precision; HS(c, M) is the noise of step 3 and Nmax0
// the noise maximum of HS(the record as loaded, minNoisePoints).
//   1. Ground clutter (clutter = N, 1..127; 0 off; wind-profiler DC / clutter notch filtering).
//      There when c(128) > Nmax0, c(128) >= c(127), c(128) >= c(129) and c(128) > 4 sqrt(c(126)
//      c(130)) (each taken as 0 when below it): narrower than any echo, wherever one lies. The
//      notch is 128 - a .. 128 + b: on each side the point beside 128, then each next point q
//      outward while at most N are held, c(q) > Nmax0, the fall into q from the point before, p,
//      is steep and c(p)^2 >= c(p - 1 step) c(q) (the clutter's core falls faster and faster;
//      where the fall eases, the noise, the skirt or an echo's flank begins); each notch point q
//      becomes the straight line in decibels between the anchors just outside, c(q) =
//      BridgeLine(cL, cR).At((q - qL) / (qR - qL)) = cL (cR / cL)^((q - qL) / (qR - qL)) when both
//      are above 0 (else the line in linear units), in double, stored as float. Flag
//      kClutterRemoved.
//   2. Interference lines (interference), on the copies after step 1. A record holds a narrow
//      line at p when c(p) > Nmax0, c(p) >= c(p - 1), c(p) > c(p + 1) and
//      min(c(p + 1), c(p + 2)) < c(p) / 4 and min(c(p - 1), c(p - 2)) < c(p) / 4, p not replaced
//      by step 1; p is a line of the profile when at least 3 and more than half of its records
//      hold one at p. All lines found first; then in each record with a peak at p (c(p) > Nmax0,
//      c(p) >= c(p - 1), c(p) > c(p + 1), narrow or on an echo), the notch is the
//      core p (plus p + 1 and p - 1 where at least c(p) / 4), widened from each end of the core
//      while the fall is steep, 2 points at most; a record's notches that meet make one run,
//      each run bridged as in step 1, by the straight line in decibels. Flag kInterferenceRemoved.
//   3. Noise: HS(the cleaned copy, M = minNoisePoints clamped to 0..256): Hildebrand & Sekhon
//      with the test not applied below k = M (Py-ART's nnoise_min); from k = M on the first k
//      that fails ends the noise at max(k - 1, M) points (256 when none fails); M of 0 or 1 is
//      no minimum. Flag kNoiseMinimumApplied when the test alone would have stopped before M.
//   4. Peaks (maxPeaks = K, 1..kMostPeaks). K = 1: the region around the largest value. K >= 2:
//      every maximal run above Nmax is a region, one of at least minWidth points a peak with its
//      own peak point (the smallest point among its equal largest), edges and moments (those of
//      a region above, x unwrapped from the peak outward); ordered by the value at the peak
//      (ties: the larger power, then the smaller point), the first K kept. Regions but no peak:
//      kTooNarrow with the points of the region around the largest value; none: kNoSignal.
//      Flag kOtherPeaks with more than one peak.
//   5. The echo (continuity; off: the strongest peak). A peak is continued when a peak of the
//      height just below or above lies within D = max(8, 3 x the sum of the widths) of its shift on
//      the circle (points, before the point step). From the continued peak of the highest SNR
//      (none: the peak of the highest SNR) the walk goes up the heights, then down, taking at
//      each height among its continued peaks (else all) the one nearest on the circle to the
//      last echo (ties: the stronger). The unfolded shift: the start's is its shift, each next
//      echo's its shift plus the whole turns of 256 x pointStep nearest the unfolded shift of the
//      echo before. Flag kWeakerPeakChosen when the echo is not peak 0.
// The record's peak, region, moments and wraps-around flag are its echo's. The exact rules, with
// how values that are not numbers rank and where each rule comes from, stand in docs/moments.md.
// With every step off the moments of each record are ComputeRecordMoments' (moments/
// spectral_moments.h), bit for bit.
#include <bitset>
#include <cstddef>
#include <span>
#include <vector>

#include "data/spectrum_record.h"
#include "moments/spectral_moments.h"

namespace orrimap {

class SpectrumDataSet;

// A record as the noise, the peaks and the moments saw it: the loaded values with the points the
// cleaning replaced by the straight line between the points beside them.
struct CleanedRecord {
  SpectrumRecord values{};
  std::bitset<kPointsPerRecord> replaced;  // point p at p - 1
};

// Whether the cleaned records are kept (the viewer's cross-section draws them); a batch does not
// keep them.
enum class KeepCleaned : bool { kNo, kYes };

// The moments of a run of records: NSets x NHts in file order, or any records in profiles of
// `nhts`.
struct DataSetMoments {
  MomentOptions options;  // what they were computed with
  int nsets = 0;
  int nhts = 0;
  std::vector<RecordMoments> records;  // record r at r - 1
  // options.maxPeaks slots per record, the strongest peak first: record r's peak k (from 0) at
  // (r - 1) * maxPeaks + k; the first records[r - 1].peakCount are found peaks.
  std::vector<PeakMoments> peaks;
  std::vector<CleanedRecord> cleaned;  // record r at r - 1, when kept; empty otherwise

  bool Empty() const { return records.empty(); }
  int RecordCount() const { return static_cast<int>(records.size()); }
  const RecordMoments& Record(int record) const { return records[std::size_t(record - 1)]; }
  // The found peaks of record `record` (from 1), the strongest first.
  std::span<const PeakMoments> PeaksOf(int record) const;
  // The cleaned record `record` (from 1), or nullptr when they are not kept.
  const CleanedRecord* CleanedOf(int record) const;
};

// The moments of a profile's records (`profile`, the lowest height first) into `out`: `records`
// one per record, `peaks` options.maxPeaks per record (slots past a record's peakCount reset),
// `cleaned` one per record or empty (not kept). Allocates nothing. Throws std::invalid_argument
// when a span is too short or options.maxPeaks is outside 1..kMostPeaks (as every entry below).
struct ProfileMomentsOut {
  std::span<RecordMoments> records;
  std::span<PeakMoments> peaks;
  std::span<CleanedRecord> cleaned;
};
void ComputeProfileMoments(std::span<const SpectrumRecord> profile, const MomentOptions& options,
                           const ProfileMomentsOut& out);

// The moments of records 1..NRec of a loaded data set, profile by profile; empty when nothing is
// loaded. The second form reuses the room of `out`.
DataSetMoments ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options,
                                     KeepCleaned keep = KeepCleaned::kNo);
void ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options, DataSetMoments& out,
                           KeepCleaned keep = KeepCleaned::kNo);
// The same of records that are no loaded data set (a Python array): records.size() / nhts
// profiles of `nhts` records each. Throws std::invalid_argument unless nhts >= 1 divides the
// count.
DataSetMoments ComputeRecordsMoments(std::span<const SpectrumRecord> records, int nhts,
                                     const MomentOptions& options, KeepCleaned keep = KeepCleaned::kNo);

// The same, step by step as the rules are written (std::sort, every sum afresh, the regions,
// notches and walk worked out plainly): the reference the fast form is held to, field by field
// and bit for bit. It always holds the cleaned records.
DataSetMoments DataSetMomentsReference(std::span<const SpectrumRecord> records, int nhts,
                                       const MomentOptions& options);

}  // namespace orrimap
