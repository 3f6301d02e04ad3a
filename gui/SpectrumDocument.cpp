#include "gui/SpectrumDocument.h"

#include <algorithm>
#include <utility>

namespace orrimap {

SpectrumDocument::SpectrumDocument(QObject* parent) : QObject(parent) {}

bool SpectrumDocument::Allocate(int nsets, int nhts, UserMessages& messages) {
  if (ds_.HoldsRecords()) ds_.ReleaseRecords();
  const bool allocated = ds_.AllocateRecords(nsets, nhts, messages);
  if (!allocated) SetCurRec(0);
  emit DataSetChanged();
  return allocated;
}

LoadResult SpectrumDocument::Load(const LoadRequest& request, UserMessages& messages, LoadView* view) {
  LoadResult result;
  // Whatever way the load ends, thrown or not, the current record names a record that exists.
  struct Settle {
    SpectrumDocument& doc;
    const LoadResult& result;
    ~Settle() {
      const int kept = std::clamp<int>(doc.curRec_, 1, std::max<int>(1, doc.ds_.NRec));
      doc.SetCurRec(result.loaded || result.fileFound ? 1 : kept);
      emit doc.DataSetChanged();
    }
  } settle{*this, result};
  result = LoadSpectrumFile(ds_, request, messages, view);
  return result;
}

void SpectrumDocument::Release() {
  ds_.ReleaseRecords();
  emit DataSetChanged();
}

void SpectrumDocument::Adopt(SpectrumDataSet ds) {
  ds_ = std::move(ds);
  SetCurRec(ds_.NRec > 0 ? 1 : 0);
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

void SpectrumDocument::SetForceMinTo0(bool checked) {
  DisplayOptions options = options_;
  options.forceMinTo0 = checked;
  SetOptions(options);
}

}  // namespace orrimap
