// The marks of the spectral moments in the map's picture: on the row of a record with a signal,
// a tick at its Doppler shift and at one width either side on the row's own line, and a bar from
// one width below the shift to one width above (on from the other end when it runs over one)
// below that line, in the full view and zoomed; nothing on a row without signal; the batch's
// frame draws them pixel for pixel as the chart does.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>
#include <vector>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "gui_support/gui_fixture.h"
#include "map/moment_marks.h"
#include "map/ui/MapPicture.h"
#include "tests/data_support/spectral_lines.h"

namespace orrimap::gui_test {
namespace {

using test_support::GaussianLineValue;

// Three data sets of three heights on a floor of 1: record 2 holds a line at x = 20.3 of width
// 4, record 5 one at x = 127.6 of width 3 (across the ends), the rest nothing. The lines lie at
// the second height of a data set (y = 1/3, 4/3), clear of the left axis' ticks.
struct Line {
  int record;
  double shift;  // x, in points
  double width;
};
const Line kLines[] = {{2, 20.3, 4.0}, {5, 127.6, 3.0}};

class MomentMarksPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string file = WriteSpectrum(
        dir_, "lines.tl", SpectrumFileContent::Of(9, [](int r, int p) {
          for (const Line& l : kLines)
            if (l.record == r)
              return static_cast<float>(GaussianLineValue(p, 1.0, 1.0e6, l.shift + 128, l.width));
          return 1.0f;
        }));
    RecordedMessages messages;
    ASSERT_TRUE(ds_.AllocateRecords(3, 3, messages));
    ASSERT_TRUE(LoadSpectrumFile(ds_, LoadRequest{file}, messages));
  }

  static MapPictureOptions Options(QSize size, bool moments) {
    MapPictureOptions options;
    options.size = size;
    options.display.moments = moments;
    return options;
  }

  TempDir dir_;
  SpectrumDataSet ds_;
};

// The runs of the marks' pixels along line y within the columns left..right.
std::vector<std::pair<int, int>> MarkRuns(const QImage& image, int y, int left, int right) {
  std::vector<std::pair<int, int>> runs;
  for (int x = left; x <= right; ++x) {
    if (image.pixel(x, y) != kMarkColor) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

TEST_F(MomentMarksPicture, TicksAtTheShiftAndItsEndsOnTheRowsLineAndTheBarBelowIt) {
  struct Case {
    const char* name;
    QSize size;
    std::optional<QCPRange> x, y;  // a zoom
  };
  const Case cases[] = {
      {"full view", QSize(1600, 1000), std::nullopt, std::nullopt},
      {"full view, small", QSize(641, 397), std::nullopt, std::nullopt},
      {"zoomed on the first line", QSize(800, 500), QCPRange(5, 35), QCPRange(0.1, 0.6)},
      {"zoomed on the right end", QSize(800, 500), QCPRange(100, 128.5), QCPRange(1.1, 1.6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPictureChart picture(ds_, Options(c.size, true));
    TMainChart& chart = picture.Chart();
    MapPlottable& map = *chart.Map();
    if (c.x) {
      chart.ZoomTo(*c.x, *c.y);
      const QSize plot = chart.LayOut();
      map.SetCellSize(CellSizeZoomedView(plot.width(), plot.height(), c.x->size(), c.y->size()));
    }
    const QImage image = chart.toPixmap(c.size.width(), c.size.height()).toImage();
    const QRect area = map.DrawArea();
    const auto column = [&](double x) {
      return std::clamp(static_cast<int>(std::floor(chart.xAxis->coordToPixel(x))), area.left(),
                        area.right());
    };
    const std::vector<int> lines = map.MarkGeometryOf(area, 1.0).rowLines;
    for (const Line& l : kLines) {
      SCOPED_TRACE("record " + std::to_string(l.record));
      const int y = static_cast<int>(
          std::floor(chart.yAxis->coordToPixel(CellY(MapCoordinatesFor(ds_.NHts), l.record))));
      if (y < area.top() || y > area.bottom()) continue;  // zoomed away
      const auto r = static_cast<std::size_t>(l.record - 1);
      const MarkHeights h = MarkHeightsOnRow(std::min(lines[r] - lines[r + 1], lines[r - 1] - lines[r]), 1);
      ASSERT_TRUE(h.bar);
      const auto inView = [&](double x) {
        return x >= chart.xAxis->range().lower && x <= chart.xAxis->range().upper;
      };
      // The bar's pieces as the closed form has them, within the plot, below the row's line.
      std::vector<std::pair<int, int>> want;
      const BarPieces bar = BarPiecesOf({l.shift, l.width});
      for (int i = 0; i < bar.count; ++i) {
        const AxisSpan piece = bar.piece[static_cast<std::size_t>(i)];
        if (piece.upper < chart.xAxis->range().lower || piece.lower > chart.xAxis->range().upper) continue;
        want.push_back({column(piece.lower), column(piece.upper)});
      }
      std::sort(want.begin(), want.end());
      const std::vector<std::pair<int, int>> seen =
          MarkRuns(image, y + h.barOffset, area.left(), area.right());
      ASSERT_EQ(seen.size(), want.size()) << "line " << y + h.barOffset;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(seen[i].first, want[i].first, 1) << "piece " << i;
        EXPECT_NEAR(seen[i].second, want[i].second, 1) << "piece " << i;
      }
      // The ticks on the row's line, each one pixel wide: at the shift and one width either side.
      std::vector<int> ticks;
      for (const double x :
           {InFrequencyPeriod(l.shift - l.width), l.shift, InFrequencyPeriod(l.shift + l.width)})
        if (inView(x)) ticks.push_back(column(x));
      std::sort(ticks.begin(), ticks.end());
      const std::vector<std::pair<int, int>> onLine = MarkRuns(image, y, area.left(), area.right());
      ASSERT_EQ(onLine.size(), ticks.size()) << "line " << y;
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(onLine[i].first, ticks[i], 1) << "tick " << i;
        EXPECT_EQ(onLine[i].first, onLine[i].second) << "tick " << i;
      }
    }
  }
}

TEST_F(MomentMarksPicture, NothingButTheMarksOfTheRecordsWithASignalIsAdded) {
  const QSize size(900, 600);
  MapPictureChart with(ds_, Options(size, true));
  MapPictureChart without(ds_, Options(size, false));
  const QImage marked = with.Chart().toPixmap(size.width(), size.height()).toImage();
  const QImage plain = without.Chart().toPixmap(size.width(), size.height()).toImage();
  const MapCoordinates grid = MapCoordinatesFor(ds_.NHts);
  std::vector<int> lines;
  for (const Line& l : kLines)
    lines.push_back(static_cast<int>(std::floor(with.Chart().yAxis->coordToPixel(CellY(grid, l.record)))));
  // Within the marked rows' own bands: less than half the distance to the next row's line.
  const double spacing = std::fabs(with.Chart().yAxis->coordToPixel(CellY(grid, 2)) -
                                   with.Chart().yAxis->coordToPixel(CellY(grid, 1)));
  const int rowHalf = static_cast<int>(std::ceil(spacing / 2)) - 1;
  int changed = 0;
  for (int y = 0; y < size.height(); ++y) {
    const bool nearAMark =
        std::any_of(lines.begin(), lines.end(), [&](int line) { return std::abs(y - line) <= rowHalf; });
    for (int x = 0; x < size.width(); ++x) {
      if (marked.pixel(x, y) == plain.pixel(x, y)) continue;
      ++changed;
      ASSERT_TRUE(nearAMark) << "pixel (" << x << ", " << y << ") changed away from the marked rows";
    }
  }
  EXPECT_GT(changed, 0);
}

TEST_F(MomentMarksPicture, TheFramesPictureHoldsTheMarksExactlyAsTheChartDrawsThem) {
  for (const QSize size : {QSize(1600, 1000), QSize(641, 397)}) {
    SCOPED_TRACE(size.width());
    const MapPictureOptions options = Options(size, true);
    MapPictureChart reference(ds_, options);
    const QImage drawn = reference.Chart().toPixmap(size.width(), size.height()).toImage();
    const MapPictureFrame frame(ds_.NSets, ds_.NHts, options);
    const QImage framed = frame.Draw(ds_, options.display);
    ASSERT_EQ(framed.size(), drawn.size());
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        ASSERT_EQ(framed.pixel(x, y) | 0xFF000000u, drawn.pixel(x, y) | 0xFF000000u) << x << "," << y;
  }
}

TEST_F(MomentMarksPicture, TheMarksFollowTheAxisAsTheChartMapsItPixelForPixel) {
  MapPictureChart picture(ds_, Options(QSize(777, 500), true));
  TMainChart& chart = picture.Chart();
  const QCPRange ranges[] = {chart.xAxis->range(), QCPRange(-3.3, 17.9), QCPRange(120.25, 128.5)};
  for (const QCPRange& range : ranges) {
    SCOPED_TRACE(range.lower);
    chart.xAxis->setRange(range);
    const MarkGeometry g = chart.Map()->MarkGeometryOf(chart.Map()->DrawArea(), 1.0);
    for (double x = -128.0; x <= 129.0; x += 0.37) ASSERT_EQ(g.x.Pixel(x), chart.xAxis->coordToPixel(x)) << x;
  }
}

}  // namespace
}  // namespace orrimap::gui_test
