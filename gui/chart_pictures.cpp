#include "gui/chart_pictures.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <stdexcept>

#include "gui/chart_picture_file.h"

namespace orrimap {

namespace {
QSize SizeOrChart(QCustomPlot* chart, QSize size) { return size.isEmpty() ? chart->size() : size; }

}  // namespace

QImage ChartImage(QCustomPlot* chart, QSize size) {
  size = SizeOrChart(chart, size);
  // Opaque, as the pixmaps of the screen are: the chart paints its white background over all
  // of it, so it needs no fill of its own.
  QImage image(size, QImage::Format_RGB32);
  QCPPainter painter;
  if (!painter.begin(&image)) throw std::runtime_error("Cannot start the picture.");
  chart->toPainter(&painter, size.width(), size.height());
  painter.end();
  return image;
}

void WriteChartSvg(QCustomPlot* chart, QIODevice* device, QSize size) {
  size = SizeOrChart(chart, size);
  QSvgGenerator generator;
  generator.setOutputDevice(device);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(chart->objectName());
  QCPPainter painter;
  if (!painter.begin(&generator)) throw std::runtime_error("Cannot start the SVG picture.");
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  chart->toPainter(&painter, size.width(), size.height());
  painter.end();
  chart->replot(QCustomPlot::rpQueuedReplot);  // the export laid the chart out at its size
}

void CopyChartToClipboard(QCustomPlot* chart) {
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  WriteChartSvg(chart, &buffer);
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("image/svg+xml"), svg);
  mime->setImageData(chart->toPixmap().toImage());
  QApplication::clipboard()->setMimeData(mime);
  chart->replot(QCustomPlot::rpQueuedReplot);
}

namespace {
// One page: the chart scaled to the printer's page.
void PrintPage(QCustomPlot* chart, QPrinter& printer) {
  QCPPainter painter;
  if (!painter.begin(&printer)) throw std::runtime_error("Cannot start printing.");
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  painter.setMode(QCPPainter::pmNonCosmetic);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const QSize size = chart->size();
  const double scale = std::min(page.width() / size.width(), page.height() / size.height());
  painter.scale(scale, scale);
  chart->toPainter(&painter, size.width(), size.height());
  painter.end();
  chart->replot(QCustomPlot::rpQueuedReplot);
}
}  // namespace

void PrintChart(QCustomPlot* chart, QPrinter& printer, const QString& jobTitle) {
  printer.setDocName(jobTitle);
  // With no printer installed the default printer is a PDF writer without a file; a begin()
  // on it fails and leaves it ignoring the file chosen later in the printer dialog, so refuse
  // before trying.
  const bool pdfWithoutFile =
      printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
  if (!printer.isValid() || pdfWithoutFile)
    throw std::runtime_error(
        "No printer is available.\nChoose a printer, or printing to a PDF file, with Printer Setup.");
  const QString fileName = printer.outputFileName();
  if (fileName.isEmpty()) {
    PrintPage(chart, printer);
    return;
  }
  // Printing to a file writes it as every picture file is written: the printer is pointed at
  // the temporary file while it prints and back at the user's file afterwards, whatever happens.
  WritePictureFile(QFile::encodeName(fileName).toStdString(), PictureKind::kPdf, {},
                   [&](QIODevice&, const std::string& path) {
                     printer.setOutputFileName(QFile::decodeName(path.c_str()));
                     try {
                       PrintPage(chart, printer);
                     } catch (...) {
                       printer.setOutputFileName(fileName);
                       throw;
                     }
                     printer.setOutputFileName(fileName);
                   });
}

}  // namespace orrimap
