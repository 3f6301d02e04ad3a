#include "gui/chart_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <qcustomplot.h>
#include <algorithm>
#include <stdexcept>

#include "gui/png_file.h"

namespace orrimap {

namespace {
QSize SizeOrChart(QCustomPlot* chart, QSize size) {
  return size.isEmpty() ? chart->size() : size;
}

std::runtime_error PictureError(const QString& fileName, const QString& cause) {
  return std::runtime_error(
      QStringLiteral("Cannot write \"%1\": %2").arg(fileName, cause).toLocal8Bit().toStdString());
}
// Straight into the file, as savePdf writes, without QSaveFile's wait for the disk, which
// takes longer than drawing the picture. A file left half written is removed.
void SaveChartPng(QCustomPlot* chart, const QString& fileName, QSize size) {
  const QImage image = ChartImage(chart, size);
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) throw PictureError(fileName, file.errorString());
  if (!WriteOpaquePng(image, &file) || !file.flush()) {
    const QString cause = file.errorString();
    file.close();  // fails again on what is left unwritten: remove() on the object would refuse
    QFile::remove(fileName);
    throw PictureError(fileName, cause);
  }
}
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

void SaveChartPicture(QCustomPlot* chart, const QString& fileName, QSize size) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("svg")) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw PictureError(fileName, file.errorString());
    WriteChartSvg(chart, &file, size);
    if (!file.commit()) throw PictureError(fileName, file.errorString());
  } else if (suffix == QLatin1String("png")) {
    SaveChartPng(chart, fileName, size);
  } else if (suffix == QLatin1String("pdf")) {
    {
      QFile probe(fileName);  // savePdf says only true or false: learn the cause first
      if (!probe.open(QIODevice::WriteOnly)) throw PictureError(fileName, probe.errorString());
    }
    if (!chart->savePdf(fileName, size.width(), size.height(), QCP::epNoCosmetic))
      throw PictureError(fileName, QStringLiteral("the PDF could not be written"));
  } else {
    throw PictureError(fileName, QStringLiteral("the name must end in .png, .svg or .pdf"));
  }
  chart->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace orrimap
