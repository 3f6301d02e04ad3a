#include "moments/dataset_moments.h"

#include <stdexcept>
#include <string>

#include "data/spectrum_dataset.h"

namespace orrimap {
namespace {

void Require(bool holds, const char* what) {
  if (!holds) throw std::invalid_argument(std::string("too little room for a profile's ") + what);
}

// The one peak of the single-peak definition, when the region around the largest value has
// moments.
void SinglePeak(RecordMoments& m, std::span<PeakMoments> slots) {
  m.peakCount = 0;
  m.echoPeak = -1;
  m.unfoldedShift = m.dopplerShift;
  if (m.flags & (kNoSignal | kTooNarrow)) return;
  PeakMoments& p = slots[0];
  p.peakPoint = *m.peakPoint;
  p.leftPoint = *m.leftPoint;
  p.rightPoint = *m.rightPoint;
  p.signalPoints = m.signalPoints;
  p.signalPower = m.signalPower;
  p.snrDb = m.snrDb;
  p.dopplerShift = m.dopplerShift;
  p.spectralWidth = m.spectralWidth;
  p.skewness = m.skewness;
  p.kurtosis = m.kurtosis;
  p.wrapsAround = (m.flags & kWrapsAround) != 0;
  m.peakCount = 1;
  m.echoPeak = 0;
}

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
  for (std::size_t first = 0; first < records.size(); first += h) {
    ProfileMomentsOut profile{
        std::span(out.records).subspan(first, h), std::span(out.peaks).subspan(first * k, h * k),
        out.cleaned.empty() ? std::span<CleanedRecord>() : std::span(out.cleaned).subspan(first, h)};
    ComputeProfileMoments(records.subspan(first, h), options, profile);
  }
}

}  // namespace

MomentOptions PlainMomentOptions(MomentOptions options) {
  options.clutter = 0;
  options.interference = false;
  options.minNoisePoints = 0;
  options.maxPeaks = 1;
  options.continuity = false;
  return options;
}

bool IsPlain(const MomentOptions& options) { return PlainMomentOptions(options) == options; }

std::span<const PeakMoments> DataSetMoments::PeaksOf(int record) const {
  const std::size_t k = static_cast<std::size_t>(options.maxPeaks);
  return std::span(peaks).subspan(std::size_t(record - 1) * k, std::size_t(Record(record).peakCount));
}

const CleanedRecord* DataSetMoments::CleanedOf(int record) const {
  return cleaned.empty() ? nullptr : &cleaned[std::size_t(record - 1)];
}

void ComputeProfileMoments(std::span<const SpectrumRecord> profile, const MomentOptions& options,
                           const ProfileMomentsOut& out) {
  const std::size_t k = static_cast<std::size_t>(options.maxPeaks);
  Require(out.records.size() >= profile.size(), "records");
  Require(out.peaks.size() >= profile.size() * k, "peaks");
  Require(out.cleaned.empty() || out.cleaned.size() >= profile.size(), "cleaned records");
  for (std::size_t i = 0; i < profile.size(); ++i) {
    out.records[i] = ComputeRecordMoments(profile[i], options);
    SinglePeak(out.records[i], out.peaks.subspan(i * k, k));
    if (!out.cleaned.empty()) out.cleaned[i] = CleanedRecord{profile[i], {}};
  }
}

void ComputeDataSetMoments(const SpectrumDataSet& ds, const MomentOptions& options, DataSetMoments& out,
                           KeepCleaned keep) {
  if (!ds.IsLoaded()) {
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
  if (nhts < 1 || records.size() % std::size_t(nhts) != 0)
    throw std::invalid_argument(std::to_string(records.size()) + " records are no whole profiles of " +
                                std::to_string(nhts) + " heights");
  DataSetMoments out;
  Resize(out, records.size(), nhts, options, keep);
  ComputeProfiles(records, nhts, options, out);
  return out;
}

DataSetMoments DataSetMomentsReference(std::span<const SpectrumRecord> records, int nhts,
                                       const MomentOptions& options) {
  if (nhts < 1 || records.size() % std::size_t(nhts) != 0)
    throw std::invalid_argument(std::to_string(records.size()) + " records are no whole profiles of " +
                                std::to_string(nhts) + " heights");
  DataSetMoments out;
  Resize(out, records.size(), nhts, options, KeepCleaned::kNo);
  const std::size_t k = static_cast<std::size_t>(options.maxPeaks);
  for (std::size_t i = 0; i < records.size(); ++i) {
    out.records[i] = RecordMomentsReference(records[i], options);
    SinglePeak(out.records[i], std::span(out.peaks).subspan(i * k, k));
  }
  return out;
}

}  // namespace orrimap
