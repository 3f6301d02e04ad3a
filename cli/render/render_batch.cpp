#include "cli/render/render_batch.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>

#include "base/file_names.h"
#include "base/safe_file.h"
#include "cli/batch_run.h"
#include "cli/cli_load.h"
#include "cli/cli_messages.h"
#include "cli/render/offscreen_gui.h"
#include "data/spectrum_dataset.h"
#include "gui/chart_pictures.h"
#include "gui/png_file.h"

namespace orrimap::cli {
namespace {

// The PNG encoded on this thread, written by the safe writer: never over the spectrum file.
void WritePng(const QImage& image, const std::string& out, const std::string& input) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!WriteOpaquePng(image, &buffer)) throw std::runtime_error(CannotWrite(out) + ": the PNG could not be encoded");
  SafeFileWriter file(out, {input});
  WriteAll(file.fd(), bytes.constData(), static_cast<std::size_t>(bytes.size()), out);
  file.Commit();
}

int RenderOne(const std::string& file, const std::string& out, const RenderOptions& o,
              const MapPictureOptions& picture) {
  SpectrumDataSet ds;
  StderrMessages messages;
  if (!LoadForCommand(file, o.dims, ds, messages)) return kExitFailure;
  if (o.format != "png") {
    CheckOutputTarget(out, {file});
    OnBatchThread([&] { RenderMapPicture(ds, picture, out); });
    return kExitOk;
  }
  QImage image;
  OnBatchThread([&] {
    MapPictureChart chart(ds, picture);
    image = ChartImage(&chart.Chart(), picture.size);
  });
  WritePng(image, out, file);
  return kExitOk;
}

}  // namespace

MapPictureOptions PictureOptionsOf(const RenderOptions& o, PictureSize size) {
  MapPictureOptions picture;
  picture.display = {o.colorSet, o.log, !o.noForceMin};
  picture.size = QSize(size.width, size.height);
  return picture;
}

FileCommand RenderFilesCommand(const RenderOptions& o, PictureSize size) {
  FileCommand command;
  command.out = o.out;
  command.outputName = [&o](const std::string& name) { return WithExtension(name, "." + o.format); };
  command.work = [&o, picture = PictureOptionsOf(o, size)](const std::string& file, const std::string& out,
                                                           std::ostream&) {
    return RenderOne(file, out, o, picture);
  };
  command.aroundBatch = [](const std::function<int()>& batch) {
    const std::unique_ptr<QApplication> app = StartGuiWithoutDisplay();
    return batch();
  };
  return command;
}

}  // namespace orrimap::cli
