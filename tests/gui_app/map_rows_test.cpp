// Every record's row shows in the full view, in its own colour, at its own place and as tall as
// its neighbours, whenever the plot area has a line for every record; a double-click on a band
// opens the record drawn there. The points show so as columns, whenever the plot area has a
// column for every point, and a double-click on a column reports its point.
#include <QApplication>
#include <cmath>

#include "data/number_format.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using MapRows = MainFormTest;

TEST_F(MapRows, EveryRecordShowsInItsOwnBandAndADoubleClickThereFindsIt) {
  struct Case {
    const char* name;
    int nsets, nhts;
    QSize plotArea;  // empty: the window as it starts
  };
  const Case cases[] = {
      {"5 x 4 at the start size", 5, 4, {}},
      {"15 x 15 (the sample's layout) at the start size", 15, 15, {}},
      {"one record", 1, 1, {400, 300}},
      {"5 x 4 in a low plot", 5, 4, {420, 47}},
      {"7 x 3 in an odd plot", 7, 3, {333, 401}},
      {"15 x 15, a line for each record", 15, 15, {400, 225}},
      {"30 x 30, a line for each record", 30, 30, {500, 900}},
      {"30 x 30 in a tall plot", 30, 30, {500, 1333}},
  };
  TMainChart* chart = form_->MainChart();
  // Tick marks are drawn over the map's edges: leave them out here.
  chart->xAxis->setTicks(false);
  chart->yAxis->setTicks(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nrec = c.nsets * c.nhts;
    const std::string file = WriteSpectrum(dir_, "own.tl", OwnValuePerRecord(nrec));
    if (c.plotArea.isValid()) SetPlotArea(chart, c.plotArea);
    Load(file, c.nsets, c.nhts);
    ASSERT_EQ(Map().RowCount(), nrec);

    const QImage picture = chart->grab().toImage();
    // The map is drawn over the plot area moved up by a line.
    const QRect area = chart->axisRect()->rect().translated(0, -1);
    const int x = qRound(chart->xAxis->coordToPixel(0.0));  // point 128
    const std::vector<Band> bands = ExpectEveryRecordInItsOwnBand(picture, x, 127, area, CellColors());
    ASSERT_EQ(static_cast<int>(bands.size()), nrec);

    // A right double-click in the middle of each band shows that record (at the point whose
    // cell is drawn there).
    for (int r = 1; r <= nrec; ++r) {
      messages_.messages.clear();
      QTest::mouseDClick(chart, Qt::RightButton, {},
                         QPoint(x, bands[static_cast<std::size_t>(r - 1)].Middle()));
      ASSERT_EQ(messages_.messages.size(), 1u) << "record " << r;
      const std::string& shown = messages_.messages.front();
      EXPECT_EQ(shown.substr(0, shown.find(",Point:")), "RecNo:" + std::to_string(r));
      EXPECT_EQ(shown.substr(shown.find('\n') + 1), FormatGeneral15(OwnValueOfRecord(r))) << "record " << r;
    }
  }
}

TEST_F(MapRows, EveryPointShowsInItsOwnColumnAndADoubleClickThereFindsIt) {
  struct Case {
    const char* name;
    QSize plotArea;  // empty: the window as it starts
  };
  const Case cases[] = {
      {"at the start size", {}},
      {"a column for each point", {256, 200}},
      {"a column for each point and one more", {257, 200}},
      {"300 columns", {300, 150}},
      {"an odd width", {333, 401}},
      {"640 columns", {640, 300}},
      {"1285 columns", {1285, 300}},
      {"1466 columns", {1466, 300}},
  };
  TMainChart* chart = form_->MainChart();
  // Tick marks are drawn over the map's edges: leave them out here.
  chart->xAxis->setTicks(false);
  chart->yAxis->setTicks(false);
  const std::string file = WriteSpectrum(dir_, "points.tl", OwnValuePerPoint(20));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.plotArea.isValid()) SetPlotArea(chart, c.plotArea);
    Load(file, 5, 4);
    ASSERT_EQ(Map().RowCount(), 20);

    const QImage picture = chart->grab().toImage();
    const QRect area = chart->axisRect()->rect().translated(0, -1);
    const int y = static_cast<int>(std::floor(chart->yAxis->coordToPixel(CellY(Grid(), 10))));  // record 10
    const std::vector<Column> columns =
        ExpectEveryPointInItsOwnColumn(picture, y, 10, area, CellColors(), [&](int k) {
          return static_cast<int>(std::floor(chart->xAxis->coordToPixel(CellX(Grid(), k + 1))));
        });
    ASSERT_EQ(static_cast<int>(columns.size()), MapPlottable::kPoints);

    // A right double-click in the middle of each column shows that point.
    for (int p = 1; p <= MapPlottable::kPoints; ++p) {
      messages_.messages.clear();
      QTest::mouseDClick(chart, Qt::RightButton, {},
                         QPoint(columns[static_cast<std::size_t>(p - 1)].Middle(), y));
      ASSERT_EQ(messages_.messages.size(), 1u) << "point " << p;
      const std::string& shown = messages_.messages.front();
      EXPECT_EQ(shown.substr(0, shown.find('\r')), "RecNo:10,Point:" + std::to_string(p));
      EXPECT_EQ(shown.substr(shown.find('\n') + 1), FormatGeneral15(OwnValueOfPoint(p))) << "point " << p;
    }
  }
}

// The lowest band is record 1's: a left double-click there opens the cross-section on record 1.
TEST_F(MapRows, LeftDoubleClickOnTheLowestBandOpensRecordOne) {
  Load(WriteSpectrum(dir_, "own.tl", OwnValuePerRecord(20)), 5, 4);
  int opened = 0;
  QObject::connect(form_.get(), &TMainForm::CrossSectionRequested, [&] { ++opened; });
  TMainChart* chart = form_->MainChart();
  const QRect area = chart->axisRect()->rect().translated(0, -1);
  QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(area.center().x(), area.bottom() - 1));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Document().CurrentRecord(), 1);
}

}  // namespace
}  // namespace orrimap::gui_test
