// The "Moments" box of Display Options: the marks on the map and the hover read-out follow it
// at once, Apply or not; it is remembered between runs with the other settings.
#include <QHelpEvent>
#include <QSettings>
#include <QToolTip>
#include <cmath>

#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

class Moments : public MainFormTest {
 protected:
  // The line file of the fixture, loaded.
  void LoadLine() {
    Load(LineFile(), 1, 3);
    ASSERT_TRUE(Data().IsLoaded());
  }
  std::unique_ptr<QSettings> IsolatedSettings() const {
    return std::make_unique<QSettings>(QString::fromStdString(dir_.File("settings.ini")),
                                       QSettings::IniFormat);
  }
  std::string ToolTipAt(int record, double x) {
    TMainChart* chart = form_->MainChart();
    // The pixel the point's coordinates fall in: the cell drawn there is that point's.
    const QPoint at(static_cast<int>(std::floor(chart->xAxis->coordToPixel(x))),
                    static_cast<int>(std::floor(
                        chart->yAxis->coordToPixel(CellY(MapCoordinatesFor(Data().NHts), record)))));
    QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &help);
    const std::string text = QToolTip::text().toStdString();
    QToolTip::hideText();
    return text;
  }
};

TEST_F(Moments, TheBoxStartsUntickedInDisplayOptions) {
  QCheckBox* box = Find<QCheckBox>("MomentsCheckBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Moments");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(box->parentWidget(), C().DisplayOptionsGroupBox);
  EXPECT_FALSE(Document().Options().moments);
}

TEST_F(Moments, TheMapMarksTheRecordsWithASignalWhileTheBoxIsTicked) {
  LoadLine();
  EXPECT_FALSE(Map().HasMomentMarks());
  C().MomentsCheckBox->click();
  EXPECT_TRUE(Document().Options().moments);
  ASSERT_TRUE(Map().HasMomentMarks());
  const std::vector<std::optional<MomentMark>>& marks = Map().MomentMarks();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_FALSE(marks[0].has_value());  // a flat record has no signal
  ASSERT_TRUE(marks[1].has_value());
  EXPECT_NEAR(marks[1]->shift, 20.3, 1e-4);
  EXPECT_NEAR(marks[1]->width, 4.0, 1e-3);
  EXPECT_FALSE(marks[2].has_value());
  // A new load keeps them; unticking takes them away.
  LoadLine();
  EXPECT_TRUE(Map().MomentMarks()[1].has_value());
  C().MomentsCheckBox->click();
  EXPECT_FALSE(Map().HasMomentMarks());
  EXPECT_FALSE(Document().Options().moments);
}

TEST_F(Moments, TheHoverReadOutAddsSnrShiftAndWidthOfTheRecordUnderThePointer) {
  LoadLine();
  const std::string plain = ToolTipAt(2, 20.0);
  EXPECT_EQ(plain, "Record 2 (data set 1, height 2)\nPoint 148: 997192.4375");
  C().MomentsCheckBox->click();
  EXPECT_EQ(ToolTipAt(2, 20.0), plain + "\nSNR 45.55 dB, shift 20.3 pt, width 4 pt");
  EXPECT_EQ(ToolTipAt(1, -100.0),
            "Record 1 (data set 1, height 1)\nPoint 28: 1\nSNR n/a, shift n/a, width n/a");
}

TEST_F(Moments, TheBoxIsRememberedAcrossARestart) {
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked);
    {
      RecordedMessages messages;
      TMainForm first(messages);
      first.UseSettings(IsolatedSettings());
      first.Controls().MomentsCheckBox->setChecked(ticked);
      first.close();
    }
    RecordedMessages messages;
    TMainForm next(messages);
    next.UseSettings(IsolatedSettings());
    EXPECT_EQ(next.Controls().MomentsCheckBox->isChecked(), ticked);
    EXPECT_EQ(next.Document().Options().moments, ticked);
  }
}

}  // namespace
}  // namespace orrimap::gui_test
