/*
 * Turns spectrum records into noise, peak and echo moments, one profile of neighbouring heights at
 * a time. The data-set entry points size the output and cut it into one slice per profile;
 * ComputeProfileMoments then fills each slice. It goes over the profile twice, because a line can
 * only be told from an echo once its records have been counted together: the first pass takes the
 * noise and the counts, the second cleans each record and finds its peaks. Echo choice, scaling by
 * the point step and unfolding follow in that order, each reading what the one before left in the
 * records and peak slots.
 */
#include "moments/dataset_moments.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "data/spectrum_dataset.h"
#include "moments/echo_continuity.h"
#include "moments/moment_arithmetic.h"
#include "moments/record_peaks.h"
#include "moments/sorted_values.h"
#include "moments/spectrum_cleaning.h"

namespace orrimap {
namespace {

using namespace detail;

constexpr int kCount = kPointsPerRecord;

void Require(bool holds, const char* what) {
  if (!holds) throw std::invalid_argument(std::string("too little room for a profile's ") + what);
}

// The peak count is also the stride of the peak slots, so it is checked before anything is sized
// or sliced by it.
void RequirePeaks(const MomentOptions& options) {
  if (options.maxPeaks < 1 || options.maxPeaks > kMostPeaks)
    throw std::invalid_argument("the peaks of a record are 1 to " + std::to_string(kMostPeaks) + ", not " +
                                std::to_string(options.maxPeaks));
}

// Runs once on the loaded values and again if cleaning changed them. It clears only its own two
// flags first, so a stale noise verdict goes while kNegativeValue and the cleaning flags stay.
void SetNoise(RecordMoments& m, const NoiseEstimate& noise, int minimum) {
  m.noiseLevel = noise.level;
  m.noiseMax = noise.max;
  m.noiseStd = noise.std;
  m.noisePoints = noise.points;
  m.flags &= MomentFlags(~(kNoiseNotPositive | kNoiseMinimumApplied));
  if (noise.level <= 0.0) m.flags |= kNoiseNotPositive;
  if (noise.testPoints < minimum) m.flags |= kNoiseMinimumApplied;
}

// The settings as the steps take them.
struct Steps {
  int averages;
  int minimum;  // of noise points, NoiseMinimum
  int clutter;  // the notch's most points each side, 0..127
  bool lines;   // interference lines looked for
};

// The copy of a record the noise, the peaks and the moments see, and the points replaced in it:
// the values as loaded until a notch replaces some.
class Cleaning {
 public:
  // Holds references only: the loaded record, the room and the point set must outlive this object.
  // The room's old contents don't matter, since Values() reads it only after a change has filled
  // it.
  Cleaning(const SpectrumRecord& loaded, SpectrumRecord& room, PointSet& replaced)
      : loaded_(loaded), room_(room), replaced_(replaced) {
    replaced_.reset();
  }
  const SpectrumRecord& Values() const { return changed_ ? room_ : loaded_; }
  const PointSet& Replaced() const { return replaced_; }
  bool Changed() const { return changed_; }

  // Step 1: whether the clutter notch replaced points.
  bool Clutter(double noiseMax, int most) {
    if (most <= 0) return false;
    const std::optional<Notch> notch = FindClutterNotch(Values(), noiseMax, most);
    return notch &&
           Change([&](SpectrumRecord& c) { return BridgeNotch(c, notch->first, notch->last, replaced_); });
  }
  // Step 2: whether the notches of the lines at `lines` that the record holds replaced points.
  bool Lines(std::span<const int> lines, double noiseMax) {
    PointSet notch;
    // All notches are marked from the same values before any is bridged, so bridging one line
    // cannot alter the shape by which the next is judged. Points the clutter notch already
    // replaced are passed over as line peaks.
    for (const int p : lines)
      if (!replaced_[std::size_t(p - 1)] && HoldsLinePeak(Values(), p, noiseMax))
        MarkLineNotch(Values(), p, notch);
    return notch.any() && Change([&](SpectrumRecord& c) { return BridgeRuns(c, notch, replaced_); });
  }

 private:
  template <typename Bridge>
  bool Change(Bridge bridge) {
    // The loaded record is copied only when a bridge is about to be made, and not again once a
    // change has held, or the line step would wipe out the clutter step's work. If the bridge
    // reports nothing done, Values() goes on giving the loaded record.
    if (!changed_) room_ = loaded_;
    const bool done = bridge(room_);
    changed_ = changed_ || done;
    return done;
  }

  const SpectrumRecord& loaded_;
  SpectrumRecord& room_;
  PointSet& replaced_;
  bool changed_ = false;
};

// Step 1 of every record and its noise as loaded into `out`; the count of the profile's records
// that hold a narrow line at each point of their copies after the clutter notch.
void FirstStep(std::span<const SpectrumRecord> profile, const Steps& steps, std::span<RecordMoments> out,
               std::array<int, kCount>& lines) {
  // One set of buffers serves all records of the profile, so the copies made here do not last;
  // CleanedRecordPeaks makes the clutter notch again for each record.
  SpectrumRecord sorted;
  SpectrumRecord room;
  PointSet replaced;
  lines.fill(0);
  for (std::size_t i = 0; i < profile.size(); ++i) {
    RecordMoments& m = out[i];
    m = RecordMoments{};
    SortRecordValues(profile[i], sorted);
    if (sorted[0] < 0.0f) m.flags |= kNegativeValue;
    SetNoise(m, EstimateNoise(sorted, steps.averages, steps.minimum), steps.minimum);
    if (!steps.lines) continue;
    Cleaning copy(profile[i], room, replaced);
    copy.Clutter(m.noiseMax, steps.clutter);
    const SpectrumRecord& c = copy.Values();
    // This inner i is a point index and hides the record index outside, so lines[i] counts by
    // point.
    for (std::size_t i = 0; i < c.size(); ++i) {
      // A line is a peak above the noise: most points are looked at no further.
      const float v = c[i];
      // The mask wraps the neighbours around the ends because kCount is a power of two: at i = 0
      // the left neighbour is (0 - 1) & 255 = 255. With >= on the left and > on the right, a flat
      // top of two equal points counts once, at its right one. The negated tests also pass over
      // values that are not numbers.
      if (!(double(v) > m.noiseMax) || !(v >= c[(i - 1) & (kCount - 1)]) ||
          !(v > c[(i + 1) & (kCount - 1)]) || replaced[i])
        continue;
      if (HoldsNarrowLine(c, int(i) + 1, m.noiseMax)) ++lines[i];
    }
  }
}

// Steps 1 to 4 of one record whose noise as loaded is in `m`: its peaks into `slots`, shifts and
// widths in points; the copy the noise saw in `cleaned` when kept.
void CleanedRecordPeaks(const SpectrumRecord& loaded, const Steps& steps, std::span<const int> lines,
                        int minWidth, RecordMoments& m, std::span<PeakMoments> slots,
                        CleanedRecord* cleaned) {
  SpectrumRecord room;
  PointSet replaced;
  // When the cleaned record is kept, the work is done straight in its storage, which saves a copy
  // afterwards.
  Cleaning copy(loaded, cleaned ? cleaned->values : room, cleaned ? cleaned->replaced : replaced);
  // Both cleaning steps measure against the noise of the record as loaded; m takes the cleaned
  // copy's noise only after them.
  const double noiseMax = m.noiseMax;
  if (copy.Clutter(noiseMax, steps.clutter)) m.flags |= kClutterRemoved;
  if (!lines.empty() && copy.Lines(lines, noiseMax)) m.flags |= kInterferenceRemoved;
  // An untouched record keeps the noise FirstStep found, which spares a second sort. Its kept copy
  // must still be filled, as nothing has been written there.
  if (copy.Changed()) {
    SpectrumRecord sorted;
    SortRecordValues(copy.Values(), sorted);
    SetNoise(m, EstimateNoise(sorted, steps.averages, steps.minimum), steps.minimum);
  } else if (cleaned) {
    cleaned->values = loaded;
  }
  m.signalPower = m.snrDb = m.dopplerShift = m.spectralWidth = m.skewness = m.kurtosis = kNaN;
  NoiseEstimate noise;
  noise.level = m.noiseLevel;
  noise.max = m.noiseMax;
  m.peakCount = FindPeaks(copy.Values(), noise, minWidth, slots, m);
  // Slots past the found peaks are cleared, so a caller's reused buffer shows no peaks of an
  // earlier run.
  for (std::size_t k = std::size_t(m.peakCount); k < slots.size(); ++k) slots[k] = PeakMoments{};
}

// The record's fields from its echo, the peaks' shifts and widths in the point step's unit.
void TakeEcho(RecordMoments& m, std::span<PeakMoments> slots, double pointStep) {
  // Scales every found peak, not just the echo, and does so before the echo is copied, so record
  // and peaks share one unit. It must run once per record, after ChooseEchoes, whose distances are
  // in points.
  for (PeakMoments& p : slots.first(std::size_t(m.peakCount))) {
    p.dopplerShift = p.dopplerShift * pointStep;
    p.spectralWidth = p.spectralWidth * pointStep;
  }
  // Without an echo the record keeps the values it had after the peak search.
  if (m.echoPeak < 0) return;
  const PeakMoments& e = slots[std::size_t(m.echoPeak)];
  m.peakPoint = e.peakPoint;
  m.leftPoint = e.leftPoint;
  m.rightPoint = e.rightPoint;
  m.signalPoints = e.signalPoints;
  m.signalPower = e.signalPower;
  m.snrDb = e.snrDb;
  m.dopplerShift = e.dopplerShift;
  m.spectralWidth = e.spectralWidth;
  m.skewness = e.skewness;
  m.kurtosis = e.kurtosis;
  if (e.wrapsAround) m.flags |= kWrapsAround;
  if (m.peakCount > 1) m.flags |= kOtherPeaks;
  if (m.echoPeak > 0) m.flags |= kWeakerPeakChosen;
}

// Assigning resets every element yet lets the vectors reuse their capacity when the same output is
// filled again.
void Resize(DataSetMoments& out, std::size_t count, int nhts, const MomentOptions& options,
            KeepCleaned keep) {
  out.options = options;
  out.nhts = nhts;
  out.nsets = nhts > 0 ? static_cast<int>(count) / nhts : 0;
  out.records.assign(count, RecordMoments{});
  out.peaks.assign(count * static_cast<std::size_t>(options.maxPeaks), PeakMoments{});
  if (keep == KeepCleaned::kYes)
    out.cleaned.assign(count, CleanedRecord{});
  else
    out.cleaned.clear();
}

void ComputeProfiles(std::span<const SpectrumRecord> records, int nhts, const MomentOptions& options,
                     DataSetMoments& out) {
  const std::size_t h = static_cast<std::size_t>(nhts);
  const std::size_t k = static_cast<std::size_t>(options.maxPeaks);
  // Needs nhts to be at least 1 and to divide the record count, since each slice is a full h
  // records. With nhts = 3 and 4 peaks, the profile at first = 3 takes records 3..5 and peak slots
  // 12..23.
  for (std::size_t first = 0; first < records.size(); first += h) {
    ProfileMomentsOut profile{
        std::span(out.records).subspan(first, h), std::span(out.peaks).subspan(first * k, h * k),
        out.cleaned.empty() ? std::span<CleanedRecord>() : std::span(out.cleaned).subspan(first, h)};
    ComputeProfileMoments(records.subspan(first, h), options, profile);
  }
}

}  // namespace

// Averages, minimum width and point step pass through unchanged: they shape the plain moments too
// and are not steps to switch off.
MomentOptions PlainMomentOptions(MomentOptions options) {
  options.clutter = 0;
  options.interference = false;
  options.minNoisePoints = 0;
  options.maxPeaks = 1;
  options.continuity = false;
  return options;
}

bool IsPlain(const MomentOptions& options) { return PlainMomentOptions(options) == options; }

// With 4 slots per record, record 3 starts at slot 8; the span ends at its peakCount, so cleared
// slots are not shown.
std::span<const PeakMoments> DataSetMoments::PeaksOf(int record) const {
  const std::size_t k = static_cast<std::size_t>(options.maxPeaks);
  return std::span(peaks).subspan(std::size_t(record - 1) * k, std::size_t(Record(record).peakCount));
}

// The pointer refers into the vector and lasts only until the cleaned records are resized or
// replaced.
const CleanedRecord* DataSetMoments::CleanedOf(int record) const {
  return cleaned.empty() ? nullptr : &cleaned[std::size_t(record - 1)];
}

void ComputeProfileMoments(std::span<const SpectrumRecord> profile, const MomentOptions& options,
                           const ProfileMomentsOut& out) {
  RequirePeaks(options);
  const std::size_t k = static_cast<std::size_t>(options.maxPeaks);
  Require(out.records.size() >= profile.size(), "records");
  Require(out.peaks.size() >= profile.size() * k, "peaks");
  Require(out.cleaned.empty() || out.cleaned.size() >= profile.size(), "cleaned records");
  // Line search is dropped for profiles of fewer than 3 records, which could never reach the 3
  // holders a line needs.
  const Steps steps{options.averages, NoiseMinimum(options.minNoisePoints),
                    std::clamp(options.clutter, 0, kMostClutter),
                    options.interference && profile.size() >= 3};
  const std::span<RecordMoments> records = out.records.first(profile.size());

  // Step 1 and the noise of the records as loaded, everywhere, before any line is known.
  std::array<int, kCount> holding;
  FirstStep(profile, steps, records, holding);
  std::array<int, kCount> lines;
  std::size_t lineCount = 0;
  if (steps.lines)
    for (int p = 1; p <= kCount; ++p) {
      // Doubling the count avoids a rounded half: of 6 records 3 are not enough (6 > 6 fails) and
      // 4 are; of 4 records, 3 are needed.
      const int n = holding[std::size_t(p - 1)];
      if (n >= 3 && 2 * std::size_t(n) > profile.size()) lines[lineCount++] = p;
    }

  // Steps 2 to 4 record by record, then the echo across the profile.
  for (std::size_t i = 0; i < profile.size(); ++i)
    CleanedRecordPeaks(profile[i], steps, std::span(lines).first(lineCount), options.minWidth, records[i],
                       out.peaks.subspan(i * k, k), out.cleaned.empty() ? nullptr : &out.cleaned[i]);
  int start = -1;
  if (options.continuity) {
    // The start record is kept for UnfoldEchoShifts, which works outward from it after the shifts
    // have been scaled.
    start = ChooseEchoes(records, out.peaks, k);
  } else {
    for (RecordMoments& m : records) m.echoPeak = m.peakCount > 0 ? 0 : -1;
  }
  for (std::size_t i = 0; i < profile.size(); ++i)
    TakeEcho(records[i], out.peaks.subspan(i * k, k), options.pointStep);
  // One full turn is 256 points, given here in the scaled unit to match the shifts. Without
  // continuity there is no neighbour to unfold against, so the shift is taken as it is.
  if (options.continuity)
    UnfoldEchoShifts(records, start, 256 * options.pointStep);
  else
    for (RecordMoments& m : records) m.unfoldedShift = m.dopplerShift;
}

void ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options, DataSetMoments& out,
                           KeepCleaned keep) {
  RequirePeaks(options);
  if (!ds.IsLoaded()) {
    // Clears the results of an earlier call, so an output that is reused does not show old
    // records, but still tells which options were asked for.
    out = DataSetMoments{};
    out.options = options;
    return;
  }
  Resize(out, std::size_t(ds.NRec), ds.NHts, options, keep);
  ComputeProfiles(std::span(ds.Records(), std::size_t(ds.NRec)), ds.NHts, options, out);
}

DataSetMoments ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options,
                                     KeepCleaned keep) {
  DataSetMoments out;
  ComputeDataSetMoments(ds, options, out, keep);
  return out;
}

DataSetMoments ComputeRecordsMoments(std::span<const SpectrumRecord> records, int nhts,
                                     const MomentOptions& options, KeepCleaned keep) {
  RequirePeaks(options);
  // The test for nhts below 1 comes first and so guards the remainder against division by zero. No
  // records at all pass, and give an empty result.
  if (nhts < 1 || records.size() % std::size_t(nhts) != 0)
    throw std::invalid_argument(std::to_string(records.size()) + " records are no whole profiles of " +
                                std::to_string(nhts) + " heights");
  DataSetMoments out;
  Resize(out, records.size(), nhts, options, keep);
  ComputeProfiles(records, nhts, options, out);
  return out;
}

}  // namespace orrimap
