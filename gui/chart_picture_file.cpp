#include "gui/chart_picture_file.h"

#include <qcustomplot.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "base/platform.h"
#include "base/safe_file.h"
#include "gui/chart_pictures.h"
#include "gui/descriptor_device.h"
#include "gui/png_file.h"

namespace orrimap {

namespace {

// How each kind of picture begins and ends once written whole (an SVG and a PDF may have a
// line break or two after their last word).
struct WholeMarks {
  std::string_view name;
  std::string_view head;
  std::string_view tail;
};

WholeMarks MarksOf(PictureKind kind) {
  // A PNG's last chunk: IEND, empty, with its fixed checksum.
  static const std::string_view pngEnd("IEND\xAE\x42\x60\x82", 8);
  if (kind == PictureKind::kPng) return {"PNG", "\x89PNG", pngEnd};
  if (kind == PictureKind::kSvg) return {"SVG", "<?xml", "</svg>"};
  return {"PDF", "%PDF-", "%%EOF"};
}

void CheckPictureIsWhole(int fd, PictureKind kind, const std::string& name) {
  const WholeMarks marks = MarksOf(kind);
  platform::FileFacts facts;
  platform::ExamineOpen(fd, facts);  // a size not to be had reads as 0: the marks are then missing
  const std::uint64_t end = facts.size;
  const std::size_t tailSize = marks.tail.size() + 2;
  const std::string head = platform::ReadAt(fd, 0, marks.head.size());
  const std::string tail = platform::ReadAt(fd, end > tailSize ? end - tailSize : 0, tailSize);
  if (head != marks.head || tail.find(marks.tail) == std::string::npos)
    throw std::runtime_error(CannotWrite(name) + ": the " + std::string(marks.name) +
                             " written is incomplete");
}

}  // namespace

void WriteChartPdf(QCustomPlot* chart, QIODevice* device, QSize size) {
  if (size.isEmpty()) size = chart->size();
  QPdfWriter writer(device);
  // The page is the picture: its size in points, no margins. The resolution of the screen, as
  // savePdf's printer takes it, gives texts and lines the proportions the chart shows.
  const QScreen* screen = QGuiApplication::primaryScreen();
  writer.setResolution(screen ? qRound(screen->logicalDotsPerInchY()) : 96);
  QPageLayout layout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  layout.setMode(QPageLayout::FullPageMode);
  writer.setPageLayout(layout);
  QCPPainter painter;
  if (!painter.begin(&writer)) throw std::runtime_error("Cannot start the PDF picture.");
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  painter.setMode(QCPPainter::pmNonCosmetic);
  painter.setWindow(QRect(QPoint(0, 0), size));
  chart->toPainter(&painter, size.width(), size.height());
  painter.end();
}

std::optional<PictureKind> PictureKindOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string kind = fileName.substr(dot + 1);
  std::transform(kind.begin(), kind.end(), kind.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (kind == "png") return PictureKind::kPng;
  if (kind == "svg") return PictureKind::kSvg;
  if (kind == "pdf") return PictureKind::kPdf;
  return std::nullopt;
}

void WritePictureFile(const std::string& fileName, PictureKind kind, const std::vector<std::string>& inputs,
                      const PictureWrite& write) {
  SafeFileWriter out(fileName, inputs);
  DescriptorDevice device(out.fd(), fileName);
  write(device, out.TemporaryPath());
  device.ThrowIfFailed();
  CheckPictureIsWhole(out.fd(), kind, fileName);
  out.Commit();
}

void SavePngPicture(const QImage& image, const std::string& fileName,
                    const std::vector<std::string>& inputs) {
  WritePictureFile(fileName, PictureKind::kPng, inputs, [&](QIODevice& device, const std::string&) {
    WriteOpaquePng(image, &device);  // a refused write is the device's to report
  });
}

void SavePngPicture(QSize size, QSize dotsPerMeter, const std::function<const uchar*(int y)>& line,
                    const std::string& fileName, const std::vector<std::string>& inputs) {
  WritePictureFile(fileName, PictureKind::kPng, inputs, [&](QIODevice& device, const std::string&) {
    WriteOpaquePngLines(size, dotsPerMeter, line, &device);
  });
}

void SaveChartPicture(QCustomPlot* chart, const std::string& fileName, QSize size,
                      const std::vector<std::string>& inputs) {
  const std::optional<PictureKind> kind = PictureKindOf(fileName);
  if (!kind) throw std::runtime_error(CannotWrite(fileName) + ": the name must end in .png, .svg or .pdf");
  SaveChartPicture(chart, fileName, *kind, size, inputs);
}

void SaveChartPicture(QCustomPlot* chart, const std::string& fileName, PictureKind kind, QSize size,
                      const std::vector<std::string>& inputs) {
  WritePictureFile(fileName, kind, inputs, [&](QIODevice& device, const std::string&) {
    if (kind == PictureKind::kPng)
      WriteOpaquePng(ChartImage(chart, size), &device);
    else if (kind == PictureKind::kSvg)
      WriteChartSvg(chart, &device, size);
    else
      WriteChartPdf(chart, &device, size);
    chart->replot(QCustomPlot::rpQueuedReplot);  // the picture laid the chart out at its size
  });
}

}  // namespace orrimap
