#pragma once
// The moments of a data set, profile by profile: the one road by which every consumer (the
// viewer's document, the map picture, the schema and its NetCDF files, `moments`, a campaign's
// column, the Python module) obtains them. A profile is the NHTS records of one data set, the
// lowest height first: interference lines and the echo's continuity are found across it.
//
// Each record goes through these steps, each on a copy of its values (the spectra as loaded are
// never changed), each with a setting of MomentOptions that turns it off:
//   1. ground clutter at x = 0 notched out and bridged (clutter);
//   2. interference lines of the profile notched out and bridged (interference);
//   3. the Hildebrand & Sekhon noise of the cleaned copy, with a minimum of noise points
//      (minNoisePoints);
//   4. every region above the noise maximum, separated from the others by noise, a peak with its
//      own moments, up to maxPeaks, the strongest first;
//   5. the echo: one peak per record chosen by continuity from height to height, and its shift
//      unfolded by whole turns to stay continuous with the heights beside it (continuity).
// The record's moments are its echo's. The exact rules stand in docs/moments.md. With every step
// off the moments of each record are ComputeRecordMoments' (moments/spectral_moments.h).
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
// one per record, `peaks` options.maxPeaks per record, `cleaned` one per record or empty (not
// kept). Allocates nothing. Throws std::invalid_argument when a span is too short.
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

// The same, step by step as the rules are written (std::sort, every sum afresh): the reference
// the fast form is held to, field by field and bit for bit.
DataSetMoments DataSetMomentsReference(std::span<const SpectrumRecord> records, int nhts,
                                       const MomentOptions& options);

}  // namespace orrimap
