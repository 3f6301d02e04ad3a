// The marks of the moments leave the spectra visible: on the sample the viewer starts with, in
// the main window at its design size, nine tenths of the cells of every record's signal region
// still show their own colour with the marks on, counted over the cells' whole areas and at
// their centres.
#include <QPixmap>
#include <cmath>

#include "data/synthetic_spectrum.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

class MarksLeaveSpectraVisible : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // The sample: orrimap-cli synth's default, with its header block.
    SynthOptions sample;
    sample.header = true;
    WriteSyntheticSpectrumFile(dir_.File("kemro.tl"), sample);
    Load(dir_.File("kemro.tl"), sample.nsets, sample.nhts);
    ASSERT_TRUE(Data().IsLoaded());
  }

  QImage Picture() {
    TMainChart* chart = form_->MainChart();
    return chart->toPixmap(chart->width(), chart->height()).toImage();
  }

  // Whether point index + 1 lies in record r's signal region (across the ends too).
  bool InRegion(int record, int index) const {
    const RecordMoments* m = Document().MomentsOf(record);
    if (m == nullptr || !m->leftPoint || !m->rightPoint) return false;
    const int p = index + 1;
    return *m->leftPoint <= *m->rightPoint ? p >= *m->leftPoint && p <= *m->rightPoint
                                           : p >= *m->leftPoint || p <= *m->rightPoint;
  }

  struct Share {
    int cells = 0;
    int unchanged = 0;
    double Value() const { return cells > 0 ? double(unchanged) / cells : 0.0; }
  };
};

TEST_F(MarksLeaveSpectraVisible, NineTenthsOfTheSignalRegionsShowTheirOwnColour) {
  ASSERT_EQ(form_->size(), QSize(611, 585));         // the design size
  ASSERT_EQ(C().ScalingRadioGroup->ItemIndex(), 0);  // linear
  struct Case {
    const char* name;
    std::optional<QCPRange> x, y;  // a zoom
  };
  const Case cases[] = {
      {"the full view: rows of two lines, ticks alone", std::nullopt, std::nullopt},
      {"two data sets: rows of 16 lines, with the bar", QCPRange(-127.5, 128.5), QCPRange(6.95, 8.95)},
      {"a few heights near the echo", QCPRange(-60, 20), QCPRange(7.0, 7.4)},
  };
  TMainChart* chart = form_->MainChart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.x) chart->ZoomTo(*c.x, *c.y);
    if (C().MomentsCheckBox->isChecked()) C().MomentsCheckBox->click();
    const QImage plain = Picture();
    C().MomentsCheckBox->click();
    ASSERT_TRUE(Map().HasMomentMarks());
    const QImage marked = Picture();
    ASSERT_EQ(plain.size(), marked.size());

    Share area;
    const QRect draw = Map().DrawArea();
    for (int y = draw.top(); y <= draw.bottom(); ++y)
      for (int x = draw.left(); x <= draw.right(); ++x) {
        const std::optional<MapCell> cell = Map().CellAt(QPointF(x + 0.5, y + 0.5));
        if (!cell || !InRegion(cell->row, cell->index)) continue;
        ++area.cells;
        area.unchanged += plain.pixel(x, y) == marked.pixel(x, y);
      }

    Share centres;
    const MapCoordinates coords = MapCoordinatesFor(Data().NHts);
    for (int r = 1; r <= Data().NRec; ++r)
      for (int k = 0; k < kPointsPerRecord; ++k) {
        const int x = static_cast<int>(std::floor(chart->xAxis->coordToPixel(CellX(coords, k + 1))));
        const int y = static_cast<int>(std::floor(chart->yAxis->coordToPixel(CellY(coords, r))));
        if (!InRegion(r, k) || !draw.contains(x, y)) continue;
        ++centres.cells;
        centres.unchanged += plain.pixel(x, y) == marked.pixel(x, y);
      }

    EXPECT_GT(centres.cells, 100);  // every record of the sample has a signal region
    EXPECT_GE(area.Value(), 0.9) << area.unchanged << " of " << area.cells << " pixels";
    EXPECT_GE(centres.Value(), 0.9) << centres.unchanged << " of " << centres.cells << " centres";
  }
}

}  // namespace
}  // namespace orrimap::gui_test
