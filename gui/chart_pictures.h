#pragma once
// Pictures of a chart: the clipboard copy (a vector picture plus a bitmap, this desktop's
// equivalent of an enhanced metafile), printing, and what the picture files are made of
// (gui/chart_picture_file.h writes them). Everything drawn
// on a chart's layers, the colour bar included, is part of every picture.
#include <QImage>
#include <QSize>
#include <QString>

class QCustomPlot;
class QPrinter;
class QIODevice;

namespace orrimap {

// The chart drawn into an opaque image, pixel for pixel as QCustomPlot::toPixmap draws it, at
// the given size in pixels (the chart's own size when empty).
QImage ChartImage(QCustomPlot* chart, QSize size = {});
// The chart as SVG, at the given size in pixels (the chart's own size when empty).
void WriteChartSvg(QCustomPlot* chart, QIODevice* device, QSize size = {});
// image/svg+xml plus a bitmap of the same picture on the system clipboard.
void CopyChartToClipboard(QCustomPlot* chart);
// One page: the chart scaled to the printer's page (its printable area), job title as given.
// Printing to a file writes it as the safe writer does (base/safe_file.h): a device, FIFO or
// socket is refused, and the file is replaced only by a whole PDF; else it keeps its content.
void PrintChart(QCustomPlot* chart, QPrinter& printer, const QString& jobTitle);
}  // namespace orrimap
