#pragma once
// Pictures of a chart: the clipboard copy (a vector picture plus a bitmap, this desktop's
// equivalent of an enhanced metafile), printing, and files (PNG, SVG, PDF). Everything drawn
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
void PrintChart(QCustomPlot* chart, QPrinter& printer, const QString& jobTitle);
// Writes the chart to a file, PNG, SVG or PDF by the file's extension (case-insensitive).
// Throws std::runtime_error naming the file and the cause when it cannot be written or the
// extension is none of these. An SVG replaces the file only once complete; a PNG that cannot
// be written whole is removed.
void SaveChartPicture(QCustomPlot* chart, const QString& fileName, QSize size);

}  // namespace orrimap
