#include "cli/render/render_batch.h"

#include <memory>
#include <mutex>
#include <string>

#include "cli/batch_run.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/output_folder.h"
#include "cli/render/offscreen_gui.h"
#include "data/spectrum_dataset.h"

namespace orrimap::cli {
namespace {

// The frame every PNG of the batch is drawn into: made by the chart, on the batch's own thread,
// for the first data set loaded, and again only should a data set of another layout come.
class SharedFrame {
 public:
  std::shared_ptr<const MapPictureFrame> For(const SpectrumDataSet& ds, const MapPictureOptions& picture) {
    std::lock_guard lock(mutex_);
    if (!frame_ || !frame_->Fits(ds.NSets, ds.NHts, picture))
      OnBatchThread([&] { frame_ = std::make_shared<const MapPictureFrame>(ds.NSets, ds.NHts, picture); });
    return frame_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<const MapPictureFrame> frame_;
};

int RenderOne(const std::string& file, const std::string& out, const RenderOptions& o,
              const MapPictureOptions& picture, SharedFrame& frame) {
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  if (o.format != "png") {
    // Vector pictures are drawn by the chart itself, on the thread its widgets live on.
    OnBatchThread([&] { RenderMapPicture(ds, picture, out); });
    return kExitOk;
  }
  // The cells need no widget: the picture is drawn, encoded and written on this thread.
  frame.For(ds, picture)->SavePng(ds, picture.display, out);
  return kExitOk;
}

}  // namespace

MapPictureOptions PictureOptionsOf(const RenderOptions& o, PictureSize size) {
  MapPictureOptions picture;
  picture.display = {o.colorSet, o.log, !o.noForceMin};
  picture.size = QSize(size.width, size.height);
  return picture;
}

int RenderEachFile(const RenderOptions& o, PictureSize size) {
  const FolderOutputs plan = PlanFolderOutputs(
      o.batch, o.out, [&](const std::string& name) { return WithExtension(name, "." + o.format); });
  const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
  const MapPictureOptions picture = PictureOptionsOf(o, size);
  SharedFrame frame;
  return RunBatch(plan.files, BatchSettingsOf(o.batch), [&](const std::string& file, std::size_t index) {
    return CaptureFileWork(
        [&](std::ostream&) { return RenderOne(file, plan.outputs[index], o, picture, frame); });
  });
}

}  // namespace orrimap::cli
