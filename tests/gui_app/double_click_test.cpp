// A double-click on a map cell: the right button shows the cell's record, point and value;
// the left button opens the cross-section window on the cell's record while Show Cross
// Section is enabled. Hovering shows the cell in a tooltip.
#include <QHelpEvent>
#include <QToolTip>

#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

class DoubleClick : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Two data sets of 15 heights; the last cell (record 30, point 256) holds 2.5. It is
    // drawn last, so the visible corner of it in the plot area's top right is its own.
    const std::string file = WriteSpectrum(dir_, "dbl.tl", SpectrumFileContent::Of(30, [](int r, int p) {
                                             return r == 30 && p == 256 ? 2.5f : 1.0f;
                                           }));
    Load(file, 2, 15);
    ASSERT_TRUE(Data().IsLoaded());
    TMainChart* chart = form_->MainChart();
    corner_ = QPoint(qRound(chart->xAxis->coordToPixel(128)) - 1,
                     qRound(chart->yAxis->coordToPixel(CellY(MapCoordinatesFor(Data().NHts), 30))) + 1);
    ASSERT_EQ(Map().CellAt(corner_), (MapCell{30, 255}));
  }
  QPoint corner_;
};

TEST_F(DoubleClick, RightButtonShowsRecordPointAndValue) {
  QTest::mouseDClick(form_->MainChart(), Qt::RightButton, {}, corner_);
  // Another file in the same layout: the value shown is the one stored now.
  Load(WriteSpectrum(
           dir_, "dbl2.tl",
           SpectrumFileContent::Of(30, [](int r, int p) { return r == 30 && p == 256 ? 0.1f : 1.0f; })),
       2, 15);
  QTest::mouseDClick(form_->MainChart(), Qt::RightButton, {}, corner_);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{"RecNo:30,Point:256\r\n2.5",
                                                          "RecNo:30,Point:256\r\n0.100000001490116"}));
  EXPECT_TRUE(C().ShowCSBtn->isEnabled());
}

TEST_F(DoubleClick, LeftButtonOpensTheCrossSectionOnTheCellsRecordOnce) {
  int opened = 0;
  QObject::connect(form_.get(), &TMainForm::CrossSectionRequested, [&] { ++opened; });
  QTest::mouseDClick(form_->MainChart(), Qt::LeftButton, {}, corner_);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Document().CurrentRecord(), 30);
  EXPECT_FALSE(C().ShowCSBtn->isEnabled());
  // While the window is open (the button disabled) a left double-click does nothing.
  Document().SetCurrentRecord(1);
  QTest::mouseDClick(form_->MainChart(), Qt::LeftButton, {}, corner_);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Document().CurrentRecord(), 1);
  // The right button still shows the value.
  QTest::mouseDClick(form_->MainChart(), Qt::RightButton, {}, corner_);
  EXPECT_EQ(messages_.messages.size(), 1u);
}

TEST_F(DoubleClick, MiddleButtonDoesNothing) {
  int opened = 0;
  QObject::connect(form_.get(), &TMainForm::CrossSectionRequested, [&] { ++opened; });
  QTest::mouseDClick(form_->MainChart(), Qt::MiddleButton, {}, corner_);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_TRUE(C().ShowCSBtn->isEnabled());
}

TEST_F(DoubleClick, HoveringOverACellShowsItInATooltip) {
  TMainChart* chart = form_->MainChart();
  QHelpEvent help(QEvent::ToolTip, corner_, chart->mapToGlobal(corner_));
  QApplication::sendEvent(chart, &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Record 30 (data set 2, height 15)\nPoint 256: 2.5"));
  QToolTip::hideText();
}

}  // namespace
}  // namespace orrimap::gui_test
