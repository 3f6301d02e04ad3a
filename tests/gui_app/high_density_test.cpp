// On a high-density screen the chart paints at the screen's full resolution and is laid out as
// at a device pixel ratio of 1. The tests hold at any ratio; ctest runs them once more at a
// ratio of 2 (HighDensityAtRatio2, with QT_SCALE_FACTOR=2).
#include <QApplication>

#include "gui_app/main_form_fixture.h"
#include "map/colorbar_geometry.h"

namespace orrimap::gui_test {
namespace {

using HighDensity = MainFormTest;

TEST_F(HighDensity, CellsAndColourBarAreDrawnAtTheDevicesPixels) {
  const double ratio = form_->devicePixelRatioF();
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) << "the screen's ratio";
  }
  TMainChart* chart = form_->MainChart();
  chart->xAxis->setTicks(false);
  chart->yAxis->setTicks(false);
  Load(WriteSpectrum(dir_, "own.tl", OwnValuePerRecord(20)), 5, 4);
  EXPECT_EQ(chart->bufferDevicePixelRatio(), ratio) << "text and axes are painted at the ratio too";

  const QImage picture = chart->grab().toImage();
  ASSERT_EQ(picture.size(), chart->size() * ratio);
  const QRect area = chart->axisRect()->rect().translated(0, -1);
  const QRect deviceArea(area.topLeft() * ratio, area.size() * ratio);
  const int x = qRound(chart->xAxis->coordToPixel(0.0) * ratio);
  const std::vector<Band> bands = ExpectEveryRecordInItsOwnBand(picture, x, 127, deviceArea, CellColors());
  ASSERT_EQ(bands.size(), 20u);

  // A double-click in the middle of each band, in widget pixels, finds that record.
  for (int r = 1; r <= 20; ++r) {
    messages_.messages.clear();
    const QPoint at(qRound(x / ratio), qRound(bands[static_cast<std::size_t>(r - 1)].Middle() / ratio));
    QTest::mouseDClick(chart, Qt::RightButton, {}, at);
    ASSERT_EQ(messages_.messages.size(), 1u) << "record " << r;
    EXPECT_EQ(messages_.messages.front().substr(0, messages_.messages.front().find(",Point:")),
              "RecNo:" + std::to_string(r));
  }

  if (ratio < 2.0) return;
  // Painted at widget pixels and scaled up, every edge would lie on an even device line.
  const auto anyOddEdge = [](const std::vector<Band>& runs) {
    return std::any_of(runs.begin(), runs.end(), [](const Band& b) { return b.top % 2 == 1; });
  };
  EXPECT_TRUE(anyOddEdge(bands)) << "the map's rows";
  const ColorBarEdges bar = ColorBarHorizontal(chart->width());
  const std::vector<Band> barBands = BandsUpAColumn(picture, qRound((bar.left + bar.right) / 2.0 * ratio),
                                                    deviceArea.top() + 2, deviceArea.bottom() - 2);
  EXPECT_GT(barBands.size(), 100u) << "the colour bar's bands";
  EXPECT_TRUE(anyOddEdge(barBands)) << "the colour bar's bands";
}

}  // namespace
}  // namespace orrimap::gui_test
