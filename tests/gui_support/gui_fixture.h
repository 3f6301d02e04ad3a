#pragma once
// Shared by the window tests of the map and of the main window: spectrum files written byte by
// byte into a temporary folder (the shared test support), a chart brought to a given plot-area
// size, mouse drags, pixels of a chart picture, the colours the map gives a data set's cells, and
// the map's rows as bands of a picture.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/display_options.h"
#include "data/spectrum_dataset.h"
#include "map/intensity_scaling.h"
#include "map/map_geometry.h"
#include "map/palette.h"
#include "map/ui/MapPlottable.h"
#include "map/ui/TMainChart.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap::gui_test {

using test_support::SpectrumFileContent;
using test_support::TempDir;
using test_support::WriteSpectrum;

// Sizes the chart so that its plot area, as laid out by a replot, is exactly `area`.
inline void SetPlotArea(TMainChart* chart, QSize area) {
  for (int i = 0; i < 8; ++i) {
    chart->replot();
    const QSize now = chart->axisRect()->rect().size();
    if (now == area && chart->PlotAreaSize() == area) return;
    chart->setFixedSize(chart->size() + (area - now));
    QApplication::processEvents();
  }
  throw std::runtime_error("the plot area does not settle at the size asked for");
}

// A drag with one button from `from` to `to`, as the mouse gives it.
inline void Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button) {
  const QPointF global = w->mapToGlobal(QPointF(from));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), global, button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  const QPoint mid = (from + to) / 2;
  QMouseEvent move1(QEvent::MouseMove, QPointF(mid), w->mapToGlobal(QPointF(mid)), Qt::NoButton, button,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &move1);
  QMouseEvent move2(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, button,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &move2);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), w->mapToGlobal(QPointF(to)), button,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

inline QColor ColorOf(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

inline Palette PaletteOf(std::uint32_t set) {
  Palette p{};
  BuildPalette(p, set);
  return p;
}

// The widget's pixel in widget coordinates.
inline QColor PixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Record r's value in a file where every record has a value of its own, the same at every
// point, and neighbouring records lie far apart on the palette (odd records high, even low).
inline float OwnValueOfRecord(int r) { return static_cast<float>(r + (r % 2) * 1000); }
inline SpectrumFileContent OwnValuePerRecord(int records) {
  return SpectrumFileContent::Of(records, [](int r, int) { return OwnValueOfRecord(r); });
}

// The colours the map gives a data set's cells when it colours them (SetCellColors): the
// palette's entry of each cell's palette index, record r's point index k at At(r, k).
class MapCellColors {
 public:
  MapCellColors(const SpectrumDataSet& ds, const Palette& palette, const DisplayOptions& options)
      : rows_(ds.NRec), colors_(ComputeCellColors(ds, palette, options)) {
    if (colors_.size() != static_cast<std::size_t>(rows_) * MapPlottable::kPoints)
      throw std::logic_error("the data set gives its cells no colours");
  }
  int Rows() const { return rows_; }
  QColor At(int r, int k) const {
    return ColorOf(colors_.at(static_cast<std::size_t>(r - 1) * MapPlottable::kPoints + k));
  }

 private:
  int rows_;
  std::vector<ColorValue> colors_;
};

// The pixel of a chart's picture (at `ratio` picture pixels to a widget pixel) that the point
// (x, y) of its axes falls in, as the map places its cells' points.
inline QPoint PixelOfPoint(const QCustomPlot& chart, double x, double y, double ratio = 1.0) {
  return QPoint(static_cast<int>(std::floor(chart.xAxis->coordToPixel(x) * ratio)),
                static_cast<int>(std::floor(chart.yAxis->coordToPixel(y) * ratio)));
}
// The pixel that point index k of record r falls in on the grid `grid`.
inline QPoint PixelOfCell(const QCustomPlot& chart, const MapCoordinates& grid, int r, int k,
                          double ratio = 1.0) {
  return PixelOfPoint(chart, CellX(grid, k + 1), CellY(grid, r), ratio);
}

// A run of lines of one colour down a column of a picture.
struct Band {
  QColor color;
  int top = 0;
  int lines = 0;
  int Middle() const { return top + lines / 2; }
};

// The bands of column x from line `top` down to line `bottom`, from the bottom up.
inline std::vector<Band> BandsUpAColumn(const QImage& image, int x, int top, int bottom) {
  std::vector<Band> bands;
  for (int y = bottom; y >= top; --y) {
    const QColor c = image.pixelColor(x, y);
    if (bands.empty() || bands.back().color != c)
      bands.push_back({c, y, 1});
    else {
      bands.back().top = y;
      ++bands.back().lines;
    }
  }
  return bands;
}

// The map's rows as a picture shows them down column x (at point `index` of every row) within
// the lines `area` spans: record 1 at the bottom up to record NRec at the top, each in its own
// colour (its cell's of `colors`), as tall as the spacing of the rows give or take a line, nothing else
// between them. Returns the bands, record 1 first.
inline std::vector<Band> ExpectEveryRecordInItsOwnBand(const QImage& image, int x, int index, QRect area,
                                                       const MapCellColors& colors) {
  const int nrec = colors.Rows();
  for (int r = 1; r < nrec; ++r) {
    if (colors.At(r, index) == colors.At(r + 1, index)) {
      ADD_FAILURE() << "records " << r << " and " << r + 1
                    << " share a colour: the picture cannot tell them apart";
      return {};
    }
  }
  const std::vector<Band> bands = BandsUpAColumn(image, x, area.top(), area.bottom());
  EXPECT_EQ(static_cast<int>(bands.size()), nrec) << "bands seen";
  const double spacing = static_cast<double>(area.height()) / nrec;
  for (int r = 1; r <= std::min<int>(nrec, static_cast<int>(bands.size())); ++r) {
    const Band& band = bands[static_cast<std::size_t>(r - 1)];
    EXPECT_EQ(band.color, colors.At(r, index)) << "record " << r << " at line " << band.top;
    EXPECT_NEAR(band.lines, spacing, 1.0) << "record " << r;
  }
  return bands;
}

// Point p's value in a file where every point has a value of its own, the same in every
// record, and neighbouring points lie far apart on the palette (odd points high, even low).
inline float OwnValueOfPoint(int p) { return static_cast<float>(p + (p % 2) * 1000); }
inline SpectrumFileContent OwnValuePerPoint(int records) {
  return SpectrumFileContent::Of(records, [](int, int p) { return OwnValueOfPoint(p); });
}

// A run of pixels of one colour along a line of a picture: a point's column.
struct Column {
  QColor color;
  int left = 0;
  int pixels = 0;
  int Middle() const { return left + pixels / 2; }
};

// The columns of line y from column `left` to column `right`, left to right.
inline std::vector<Column> ColumnsAlongALine(const QImage& image, int y, int left, int right) {
  std::vector<Column> columns;
  for (int x = left; x <= right; ++x) {
    const QColor c = image.pixelColor(x, y);
    if (columns.empty() || columns.back().color != c)
      columns.push_back({c, x, 1});
    else
      ++columns.back().pixels;
  }
  return columns;
}

// The map's points as a picture shows them along line y (in row `row`) within the columns `area`
// spans: point 1 at the left up to point 256 at the right, each in its own colour (its cell's of
// `colors`), as wide as
// the spacing of the points give or take a pixel, around the column its own line falls in
// (`columnOf(k)` for point index k), nothing else between them. Returns the columns, point 1
// first.
template <typename ColumnOf>
std::vector<Column> ExpectEveryPointInItsOwnColumn(const QImage& image, int y, int row, QRect area,
                                                   const MapCellColors& colors, ColumnOf columnOf) {
  const int points = MapPlottable::kPoints;
  for (int k = 0; k + 1 < points; ++k) {
    if (colors.At(row, k) == colors.At(row, k + 1)) {
      ADD_FAILURE() << "points " << k + 1 << " and " << k + 2
                    << " share a colour: the picture cannot tell them apart";
      return {};
    }
  }
  const std::vector<Column> columns = ColumnsAlongALine(image, y, area.left(), area.right());
  EXPECT_EQ(static_cast<int>(columns.size()), points) << "columns seen";
  const double spacing = static_cast<double>(area.width()) / points;
  for (int k = 0; k < std::min<int>(points, static_cast<int>(columns.size())); ++k) {
    const Column& column = columns[static_cast<std::size_t>(k)];
    EXPECT_EQ(column.color, colors.At(row, k)) << "point " << k + 1 << " at column " << column.left;
    EXPECT_NEAR(column.pixels, spacing, 1.0) << "point " << k + 1;
    const int own = columnOf(k);
    EXPECT_TRUE(column.left <= own && own < column.left + column.pixels)
        << "point " << k + 1 << " shows at " << column.left << ".." << column.left + column.pixels - 1
        << ", its line at " << own;
  }
  return columns;
}

}  // namespace orrimap::gui_test
