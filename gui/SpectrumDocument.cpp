/*
 * Holds one data set with its current record, display options and moment settings, and signals
 * their changes. Allocating, loading, releasing and adopting all end in DataSetHasChanged, which
 * only marks the moments stale; they are computed when AllMoments is next asked. Setters compare
 * first and stay silent when nothing differs.
 */
#include "gui/SpectrumDocument.h"

#include <algorithm>
#include <utility>

namespace orrimap {

SpectrumDocument::SpectrumDocument(QObject* parent) : QObject(parent) {}

bool SpectrumDocument::Allocate(int nsets, int nhts, UserMessages& messages) {
  if (ds_.HoldsRecords()) ds_.ReleaseRecords();
  const bool allocated = ds_.AllocateRecords(nsets, nhts, messages);
  // New records hold nothing until a load fills them: the name of the file before is not theirs.
  ds_.FileName.clear();
  // Record 0 stands for no current record; after a success the number is left for the load to
  // settle.
  if (!allocated) SetCurRec(0);
  origin_ = LoadOrigin::kUser;
  DataSetHasChanged();
  return allocated;
}

LoadResult SpectrumDocument::Load(const LoadRequest& request, UserMessages& messages, LoadView* view,
                                  LoadOrigin origin) {
  LoadResult result;
  try {
    result = LoadSpectrumFile(ds_, request, messages, view);
  } catch (...) {
    // The load may have changed the data set before it threw, so listeners are told before the
    // exception goes on.
    SettleAfterLoad(result, origin);
    throw;
  }
  SettleAfterLoad(result, origin);
  return result;
}

void SpectrumDocument::SettleAfterLoad(const LoadResult& result, LoadOrigin origin) {
  // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
  // Record 40 becomes 30 when only 30 records remain.
  const int kept = std::clamp<int>(curRec_, 1, std::max<int>(1, ds_.NRec));
  // A followed load stays at the record being viewed; others go to record 1, even if the file was
  // found but not loaded.
  const bool fromTheStart = (result.loaded || result.fileFound) && origin != LoadOrigin::kFollowed;
  SetCurRec(fromTheStart ? 1 : kept);
  origin_ = result.loaded ? origin : LoadOrigin::kUser;
  DataSetHasChanged();
}

void SpectrumDocument::Release() {
  ds_.ReleaseRecords();
  origin_ = LoadOrigin::kUser;
  DataSetHasChanged();
}

void SpectrumDocument::Adopt(SpectrumDataSet ds) {
  ds_ = std::move(ds);
  SetCurRec(ds_.NRec > 0 ? 1 : 0);
  origin_ = LoadOrigin::kUser;
  DataSetHasChanged();
}

void SpectrumDocument::DataSetHasChanged() {
  // Set before the signals, so that a slot asking for moments gets them for the new data.
  momentsStale_ = true;
  emit MomentsChanged();
  emit DataSetChanged();
}

void SpectrumDocument::SetCurrentRecord(int record) {
  if (record < 1 || record > ds_.NRec) return;
  SetCurRec(record);
}

void SpectrumDocument::SetCurRec(int record) {
  if (record == curRec_) return;
  curRec_ = record;
  emit CurrentRecordChanged(record);
}

void SpectrumDocument::SetOptions(const DisplayOptions& options) {
  if (options == options_) return;
  options_ = options;
  emit OptionsChanged(options_);
}

void SpectrumDocument::ApplyOptions(const DisplayOptions& options) {
  SetOptions(options);
  // Sent even when the options are unchanged, unlike OptionsChanged.
  emit OptionsApplied();
}

void SpectrumDocument::SetForceMinTo0(bool checked) {
  DisplayOptions options = options_;
  options.forceMinTo0 = checked;
  SetOptions(options);
}

void SpectrumDocument::SetMomentsShown(bool checked) {
  DisplayOptions options = options_;
  options.moments = checked;
  SetOptions(options);
}

void SpectrumDocument::SetMomentOptions(const MomentOptions& options) {
  if (options == momentOptions_) return;
  momentOptions_ = options;
  momentsStale_ = true;
  emit MomentsChanged();
}

void SpectrumDocument::SetPointUnit(const std::string& unit) {
  if (unit == pointUnit_) return;
  pointUnit_ = unit;
  // The unit does not enter the computation, so the kept moments stay valid and only their display
  // is renewed.
  emit MomentsChanged();
}

const DataSetMoments& SpectrumDocument::AllMoments() const {
  if (momentsStale_) {
    // The vectors keep their room from load to load: a load of as many records allocates nothing.
    ComputeDataSetMoments(ds_, momentOptions_, moments_, KeepCleaned::kYes);
    // Cleared last: if the computation throws, the next call tries again.
    momentsStale_ = false;
  }
  return moments_;
}

std::span<const RecordMoments> SpectrumDocument::Moments() const { return AllMoments().records; }

// Records count from 1. The pointer leads into the kept moments, so it should not be held across a
// change of data or settings.
const RecordMoments* SpectrumDocument::MomentsOf(int record) const {
  const std::span<const RecordMoments> all = Moments();
  if (record < 1 || static_cast<std::size_t>(record) > all.size()) return nullptr;
  return &all[static_cast<std::size_t>(record - 1)];
}

}  // namespace orrimap
