#include "cli/render/render_batch.h"

#include <memory>
#include <mutex>
#include <string>

#include "base/file_names.h"
#include "cli/batch_run.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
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
  picture.display = {o.colorSet, o.log, !o.noForceMin, o.moments};
  picture.size = QSize(size.width, size.height);
  picture.moments = o.momentSettings.options;
  return picture;
}

FileCommand RenderFilesCommand(const RenderOptions& o, PictureSize size) {
  FileCommand command;
  command.out = o.out;
  command.outputName = [&o](const std::string& name) { return WithExtension(name, "." + o.format); };
  // The frame is drawn once, by the first PNG, and shared by the batch's threads.
  command.work = [&o, picture = PictureOptionsOf(o, size), frame = std::make_shared<SharedFrame>()](
                     const std::string& file, const std::string& out, std::ostream&) {
    return RenderOne(file, out, o, picture, *frame);
  };
  command.aroundBatch = [](const std::function<int()>& batch) {
    const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
    return batch();
  };
  return command;
}

}  // namespace orrimap::cli
