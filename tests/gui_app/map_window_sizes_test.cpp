// The map on screen at every size the main window is given, however it got there: a file loaded
// once, then the window resized through a table of sizes without loading again. At each one the
// cells cover the map's area with no background between them, every record shows as a band at
// its own line and every point as a column at its own, and the chart's picture is the one
// `render` makes of the same data set at the chart's size.
#include <QApplication>
#include <cmath>

#include "data/spectrum_dataset.h"
#include "gui/chart_pictures.h"
#include "gui_app/main_form_fixture.h"
#include "map/colorbar_geometry.h"
#include "map/map_raster.h"
#include "map/ui/MapPicture.h"

namespace orrimap::gui_test {
namespace {

using MapWindowSizes = MainFormTest;

// Neighbouring cells in either direction lie far apart on the palette: the cells of odd sums of
// record and point high, the others low.
SpectrumFileContent Checkerboard(int records) {
  return SpectrumFileContent::Of(
      records, [](int r, int p) { return static_cast<float>(r + p + ((r + p) % 2) * 2000); });
}

// The pixels of `image` within `area` that show the chart's background.
int BackgroundPixels(const QImage& image, QRect area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == QColor(Qt::white)) ++count;
  return count;
}

// The columns of `area` that hold a background pixel anywhere.
int ColumnsWithBackground(const QImage& image, QRect area) {
  int count = 0;
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (image.pixelColor(x, y) == QColor(Qt::white)) {
        ++count;
        break;
      }
    }
  }
  return count;
}

TEST_F(MapWindowSizes, EverySizeShowsTheMapWithoutGapsAsRenderDrawsIt) {
  struct Case {
    const char* name;
    QSize window;
  };
  const Case cases[] = {
      {"the design size", {611, 585}},
      {"1700 x 1000", {1700, 1000}},
      {"1900 x 1150", {1900, 1150}},
      {"1600 x 1000, the benchmarks' size", {1600, 1000}},
      {"an odd size", {1333, 977}},
      {"smaller again", {1024, 768}},
      {"1900 x 1150 once more, from below", {1900, 1150}},
      {"back to the design size", {611, 585}},
  };
  TMainChart* chart = form_->MainChart();
  form_->resize(cases[0].window);
  QApplication::processEvents();
  Load(WriteSpectrum(dir_, "board.tl", Checkerboard(225)), 15, 15);
  ASSERT_EQ(Map().RowCount(), 225);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form_->resize(c.window);
    QApplication::processEvents();
    const QImage screen = chart->grab().toImage();
    // The cells are drawn over the plot area moved up by a line.
    const QRect area = chart->axisRect()->rect().translated(0, -1).intersected(chart->rect());
    EXPECT_EQ(ColumnsWithBackground(screen, area), 0)
        << "columns with a gap at " << chart->width() << " x " << chart->height();
    EXPECT_EQ(BackgroundPixels(screen, area), 0);

    // The rows up the column of a point halfway between two tick marks of the frequency axis
    // (drawn over the map's lowest lines).
    const QVector<double> ticks = chart->xAxis->tickVector();
    ASSERT_GE(ticks.size(), 2);
    const int index = static_cast<int>(std::lround((ticks[0] + ticks[1]) / 2)) + 127;
    const int x = qRound(chart->xAxis->coordToPixel(CellX(Grid(), index + 1)));
    EXPECT_EQ(ExpectEveryRecordInItsOwnBand(screen, x, index, area, CellColors()).size(), 225u);
    const int y = static_cast<int>(std::floor(chart->yAxis->coordToPixel(CellY(Grid(), 10))));  // record 10
    EXPECT_EQ(ExpectEveryPointInItsOwnColumn(
                  screen, y, 10, area, CellColors(),
                  [&](int k) {
                    return static_cast<int>(std::floor(chart->xAxis->coordToPixel(CellX(Grid(), k + 1))));
                  })
                  .size(),
              static_cast<std::size_t>(MapPlottable::kPoints));

    // What render draws of the same data set at the chart's size.
    MapPictureOptions options;
    options.display = Document().Options();
    options.size = chart->size();
    MapPictureChart picture(Data(), options);
    const QImage rendered = ChartImage(&picture.Chart(), options.size);
    ASSERT_EQ(rendered.size(), screen.size());
    EXPECT_EQ(picture.Chart().axisRect()->rect(), chart->axisRect()->rect());
    EXPECT_EQ(picture.Chart().Map()->GetCellSize(), Map().GetCellSize());
    // The cells and the colour bar, pixel for pixel (the text of the axes is drawn into the
    // screen's buffer and into the picture a line apart now and then).
    const ColorBarEdges bar = ColorBarHorizontal(chart->width());
    const QRect barArea(bar.left, chart->axisRect()->rect().top(), bar.right - bar.left,
                        chart->axisRect()->rect().height());
    int differ = 0;
    for (const QRect& part : {area, barArea})
      for (int py = part.top(); py <= part.bottom(); ++py)
        for (int px = part.left(); px <= part.right(); ++px)
          if (screen.pixel(px, py) != rendered.pixel(px, py)) ++differ;
    EXPECT_EQ(differ, 0) << "pixels that differ from render's picture";
  }
}

}  // namespace
}  // namespace orrimap::gui_test
