// Load/Disp and Apply, step by step: the status messages in their colours and order, the
// fields the load writes, the map it fills, colours and sizes, and where a failure stops it.
#include <QFile>

#include "data/load_messages.h"
#include "gui_app/main_form_fixture.h"
#include "map/intensity_scaling.h"

namespace orrimap::gui_test {
namespace {

using LoadSequence = MainFormTest;

// The colour every cell of `nrec` rows on `grid` shows in the chart's picture, at the pixel its
// point falls in, record by record, point by point (without the tick marks, which are drawn over
// the map's edges; the chart is laid out without them while the picture is read).
std::vector<ColorValue> ShownColors(TMainChart& chart, const MapCoordinates& grid, int nrec) {
  const bool xTicks = chart.xAxis->ticks();
  const bool yTicks = chart.yAxis->ticks();
  chart.xAxis->setTicks(false);
  chart.yAxis->setTicks(false);
  chart.replot();
  const QImage image = chart.grab().toImage();
  std::vector<ColorValue> out;
  for (int r = 1; r <= nrec; ++r)
    for (int k = 0; k < MapPlottable::kPoints; ++k) {
      const QColor c = image.pixelColor(PixelOfCell(chart, grid, r, k, image.devicePixelRatio()));
      out.push_back(MakeColor(c.red(), c.green(), c.blue()));
    }
  chart.xAxis->setTicks(xTicks);
  chart.yAxis->setTicks(yTicks);
  chart.replot();
  return out;
}

TEST_F(LoadSequence, ShowsEachStepInItsColourAndEndsReady) {
  Load(GridFile(225), 15, 15);
  const std::vector<Status> expected = {
      {"Loading Tolva..", kBlue},           {"Setting Data to Map..", kGreen},
      {"Setting Map Color...", kLime},      {"UnZooming Map. Please WAIT..", kRed},
      {"Drawing Map. Please WAIT..", kRed}, {"Ready.", kBlack}};
  EXPECT_EQ(statuses_, expected);
  EXPECT_EQ(C().StatusBar->Text(), QStringLiteral("Ready."));
  EXPECT_EQ(C().StatusBar->TextColor(), kBlack);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(LoadSequence, FillsTheFieldsAndTheMap) {
  Load(GridFile(230), 15, 15);
  EXPECT_EQ(C().NRecEdit->text(), QStringLiteral("225"));
  EXPECT_EQ(C().RecInFIleEdit->text(), QStringLiteral("230"));
  EXPECT_EQ(C().minValEdt->text(), QStringLiteral("1.0010E+00"));
  EXPECT_EQ(C().maxValEdt->text(), QStringLiteral("2.2526E+02"));
  EXPECT_EQ(Document().CurrentRecord(), 1);
  EXPECT_FALSE(Data().FileName.empty());

  ASSERT_EQ(Map().RowCount(), 225);
  ASSERT_TRUE(Map().IsFilled());
  // The rows on the grid of the data set's heights: at the pixel where that grid puts a point of
  // a record, the map draws and finds that cell.
  TMainChart& chart = *form_->MainChart();
  EXPECT_EQ(Map().RowStep(), Grid().YStep);
  EXPECT_EQ(Map().PointStep(), Grid().XStep);
  for (int r : {1, 16, 225}) {
    SCOPED_TRACE(r);
    for (int k : {0, 7, 255})
      EXPECT_EQ(Map().CellAt(QPointF(PixelOfCell(chart, Grid(), r, k)) + QPointF(0.5, 0.5)), (MapCell{r, k}))
          << "point " << k + 1;
  }
  // Every cell in its palette colour (colour set 8, linear, force min. to 0).
  EXPECT_EQ(ShownColors(chart, Grid(), 225),
            ComputeCellColors(Data(), PaletteOf(8), DisplayOptions{8, false, true}));
  // The cells are sized for the full view from the plot area the map is drawn in.
  const QSize plotArea = form_->MainChart()->PlotAreaSize();
  EXPECT_EQ(Map().GetCellSize(), CellSizeFullView(plotArea.width(), plotArea.height(), 225));
}

TEST_F(LoadSequence, TakesColourSetScalingAndForceMinFromTheControls) {
  C().ColorSetSpinEdit->setValue(4);
  C().ScalingRadioGroup->SetItemIndex(1);
  C().ForceMinTo0CheckBox->setChecked(false);
  Load(GridFile(4), 2, 2);
  EXPECT_TRUE(Document().Options().logScale);
  EXPECT_EQ(form_->GetPalette(), PaletteOf(4));
  EXPECT_EQ(ShownColors(*form_->MainChart(), Grid(), 4),
            ComputeCellColors(Data(), PaletteOf(4), DisplayOptions{4, true, false}));
}

TEST_F(LoadSequence, AFailedLoadStopsWithItsMessageAndLeavesEmptyRows) {
  Load(GridFile(225), 15, 15);
  Load(dir_.File("missing.tl"), 3, 5);
  EXPECT_EQ(messages_.messages, std::vector<std::string>{load_messages::kNoFile});
  EXPECT_EQ(statuses_, (std::vector<Status>{{"Loading Tolva..", kBlue}}));
  EXPECT_EQ(C().NRecEdit->text(), QStringLiteral("15"));
  ASSERT_EQ(Map().RowCount(), 15);
  EXPECT_FALSE(Map().IsFilled());  // no cell laid out, drawn or found
  EXPECT_FALSE(Map().CellAt(form_->MainChart()->axisRect()->rect().center()).has_value());
  EXPECT_EQ(Map().GetCellSize(), (CellSize{3, 3}));  // the new rows' cells
  EXPECT_FALSE(Data().IsLoaded());
  // The chart repaints with the empty rows when the window is next idle.
  QApplication::processEvents();
  EXPECT_EQ(statuses_.back(), (Status{"Ready.", kBlack}));
}

TEST_F(LoadSequence, ARequestBeyond900RecordsShowsTheProductAndStops) {
  Load(GridFile(900), 31, 30);
  EXPECT_EQ(C().NRecEdit->text(), QStringLiteral("930"));
  EXPECT_EQ(messages_.messages, std::vector<std::string>{TooManyRecordsMessage(930)});
  EXPECT_TRUE(statuses_.empty());
  EXPECT_EQ(Map().RowCount(), 0);
}

TEST_F(LoadSequence, NineHundredRecordsLoadIntoASmallWindow) {
  // The window's plot area is far less than 1800 pixels high: the cells' height comes to 0 and
  // is drawn as 1, and the load goes on to the end.
  Load(GridFile(900), 30, 30);
  ASSERT_LT(form_->MainChart()->PlotAreaSize().height(), 450);
  EXPECT_EQ(statuses_.back(), (Status{"Ready.", kBlack}));
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(Map().RowCount(), 900);
  EXPECT_EQ(Map().GetCellSize().vertical, 1);
}

TEST_F(LoadSequence, ApplyBeforeAnyLoadRebuildsThePaletteAndColoursNothing) {
  C().ColorSetSpinEdit->setValue(3);
  QTest::mouseClick(C().OptionApplyBtn, Qt::LeftButton);
  EXPECT_EQ(statuses_,
            (std::vector<Status>{{"Changing map color/scaling. Please wait..", kRed}, {"Ready.", kBlack}}));
  EXPECT_EQ(form_->GetPalette(), PaletteOf(3));
  EXPECT_EQ(Map().RowCount(), 0);
  // The colour bar shows the new set: its top band is entry 255 of set 3.
  const QImage image = form_->MainChart()->grab().toImage();
  const QRect plot = form_->MainChart()->axisRect()->rect();
  const int x = form_->MainChart()->width() * 96 / 100;
  EXPECT_EQ(PixelAt(image, x, plot.top()), ColorOf(PaletteOf(3)[255]));
}

TEST_F(LoadSequence, ApplyRecoloursTheLoadedMapWithoutReadingTheFile) {
  const std::string file = GridFile(4);
  Load(file, 2, 2);
  QFile::remove(QString::fromStdString(file));
  C().ColorSetSpinEdit->setValue(2);
  C().ScalingRadioGroup->SetItemIndex(1);
  statuses_.clear();
  QTest::mouseClick(C().OptionApplyBtn, Qt::LeftButton);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_TRUE(Document().Options().logScale);
  EXPECT_EQ(ShownColors(*form_->MainChart(), Grid(), 4),
            ComputeCellColors(Data(), PaletteOf(2), DisplayOptions{2, true, true}));
  EXPECT_EQ(statuses_.back(), (Status{"Ready.", kBlack}));
}

// "force min. to 0" reaches the cross-section at once and the map with Apply: Apply recolours
// the map though the box alone has changed since the load.
TEST_F(LoadSequence, ApplyRecoloursTheMapWhenOnlyForceMinHasChanged) {
  Load(GridFile(4), 2, 2);
  const std::vector<ColorValue> loaded = ShownColors(*form_->MainChart(), Grid(), 4);
  ASSERT_EQ(loaded, ComputeCellColors(Data(), PaletteOf(8), DisplayOptions{8, false, true}));
  C().ForceMinTo0CheckBox->setChecked(false);
  EXPECT_FALSE(Document().Options().forceMinTo0);
  EXPECT_EQ(ShownColors(*form_->MainChart(), Grid(), 4), loaded);
  QTest::mouseClick(C().OptionApplyBtn, Qt::LeftButton);
  const std::vector<ColorValue> applied = ShownColors(*form_->MainChart(), Grid(), 4);
  EXPECT_EQ(applied, ComputeCellColors(Data(), PaletteOf(8), DisplayOptions{8, false, false}));
  EXPECT_NE(applied, loaded);
}

}  // namespace
}  // namespace orrimap::gui_test
