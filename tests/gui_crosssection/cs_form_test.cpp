// The cross-section window's wiring: what it shows, which clicks step and which only beep,
// the axis switch, and how it opens and closes. The arithmetic is the core's and tested there.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include "crosssection/ui/TCSForm.h"
#include "gui_support/test_document.h"

namespace orrimap {
namespace {

// Drives a TCSForm over a TestDocument the way a user would: a test loads records, sets the
// document's current record, shows the window, clicks buttons by object name and compares the
// fields and plotted points with the stored values. A step goes the other way, from the window
// into the document, so tests read the current record back from there. Two callbacks count beeps
// and ended showings. The counts run on through a test, so a loop over cases has to clear the one
// it checks.
class CSFormTest : public ::testing::Test {
 protected:
  CSFormTest() {
    form.SetBeep([this] { ++beeps; });
    QObject::connect(&form, &TCSForm::ShowingEnded, [this] { ++showingsEnded; });
  }

  QString Field(const char* name) { return form.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
  // Set, height, record: the order in which the expected lists are written.
  QStringList Fields() { return {Field("NSetsEdit"), Field("NhtsEdit"), Field("RecNoEdit")}; }
  // Looked up by the base class, which finds push buttons and tool buttons alike.
  void Click(const char* name) { form.findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); }
  QCustomPlot* Chart() { return form.findChild<QCustomPlot*>(QStringLiteral("CSChart")); }
  QCPGraph* Spectrum() { return Chart()->graph(0); }
  QString Title() { return qobject_cast<QCPTextElement*>(Chart()->plotLayout()->element(0, 0))->text(); }
  QString ScalingCaption() { return form.findChild<QPushButton*>(QStringLiteral("ScalingBtn"))->text(); }
  // Points count from 1 and the graph's data from 0, so PlottedY(10) reads at(9). The point must
  // have been plotted: an empty graph has no element to read.
  double PlottedY(int point) { return Spectrum()->data()->at(point - 1)->value; }
  double Stored(int record, int point) { return main.ds().Value(record, point); }

  TestDocument main;
  // Takes main.doc, so it stays declared after main: members are built in this order and destroyed
  // in reverse.
  TCSForm form{main.doc};
  int beeps = 0;
  int showingsEnded = 0;
};

TEST_F(CSFormTest, DesignOfTheWindow) {
  EXPECT_EQ(form.windowTitle(), "Cross Section");
  EXPECT_EQ(form.size(), QSize(488, 353));
  EXPECT_LE(form.minimumSizeHint().width(), 488);  // the top panel fits the design width
  EXPECT_TRUE(form.isWindow());
  EXPECT_FALSE(form.isVisible());  // hidden until shown
  for (const char* name : {"NSetsEdit", "NhtsEdit", "RecNoEdit"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(form.findChild<QLineEdit*>(QString::fromLatin1(name))->isReadOnly());
  }
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("RecNoEdit"))->font().pixelSize(), 17);
  EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), 49);
  EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("CopyBtn"))->text(), "Copy");
  EXPECT_EQ(Spectrum()->name(), "spectrum0");
  EXPECT_EQ(Spectrum()->pen().color(), QColor(Qt::blue));
}

// The record number unfolds as (set - 1) * heights + height. With 15 heights, 15 is the last of
// set 1, 16 = 1 * 15 + 1 the first of set 2, and 17 = 1 * 15 + 2 the second.
TEST_F(CSFormTest, FieldsNameSetHeightAndRecordOfThePlottedRecord) {
  main.Load(15, 15);
  struct Case {
    const char* name;
    int curRec;
    QStringList fields;
  };
  const Case cases[] = {
      {"record 17", 17, {"2", "2", "17"}},
      {"record 15", 15, {"1", "15", "15"}},
      {"record 16", 16, {"2", "1", "16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.doc.SetCurrentRecord(c.curRec);
    form.show();
    EXPECT_EQ(Fields(), c.fields);
    // The line is that record: 256 points at the map's X, normalised to the maximum.
    ASSERT_EQ(Spectrum()->data()->size(), 256);
    // Point p stands at X = p - 128, so point 1 is at -127 and point 256 at 128.
    EXPECT_EQ(Spectrum()->data()->at(0)->key, -127.0);
    EXPECT_EQ(Spectrum()->data()->at(255)->key, 128.0);
    EXPECT_DOUBLE_EQ(PlottedY(10), Stored(c.curRec, 10) / main.ds().MaxVal);
    form.close();
  }
}

// A step is refused when it would leave 1..NRec, and a set step is NHts records long. With 15
// heights, back from 16 gives 1 but back from 15 would give 0; forward from 210 gives 225, the
// last of 15 * 15. With one set of 15, record 8 would go to -7 or 23, so both set buttons beep.
TEST_F(CSFormTest, StepButtonsStepOrOnlyBeep) {
  struct Case {
    const char* name;
    int nsets, nhts, start;
    const char* button;
    int end;  // CurRec afterwards; == start when refused
  };
  const Case cases[] = {
      {"prev record at 1", 15, 15, 1, "PrevRecBtn", 1},
      {"prev set at 1", 15, 15, 1, "PrevSetBtn", 1},
      {"next record at NRec", 15, 15, 225, "NextRecBtn", 225},
      {"next set at NRec", 15, 15, 225, "NextSetBtn", 225},
      {"prev set at NHts", 15, 15, 15, "PrevSetBtn", 15},
      {"prev set at NHts + 1", 15, 15, 16, "PrevSetBtn", 1},
      {"next set at NRec - NHts", 15, 15, 210, "NextSetBtn", 225},
      {"prev record", 15, 15, 17, "PrevRecBtn", 16},
      {"next record", 15, 15, 17, "NextRecBtn", 18},
      {"one data set: prev set", 1, 15, 8, "PrevSetBtn", 8},
      {"one data set: next set", 1, 15, 8, "NextSetBtn", 8},
      {"NHts 1: next set", 5, 1, 2, "NextSetBtn", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.Load(c.nsets, c.nhts);
    main.doc.SetCurrentRecord(c.start);
    form.show();
    const QStringList fieldsBefore = Fields();
    const double yBefore = PlottedY(1);
    // Beeps of the earlier cases are still in the count.
    beeps = 0;
    Click(c.button);
    EXPECT_EQ(main.doc.CurrentRecord(), c.end);
    // Equal start and end mark a refused step: one beep, with the fields and the plotted value as
    // they were.
    if (c.end == c.start) {
      EXPECT_EQ(beeps, 1);
      EXPECT_EQ(Fields(), fieldsBefore);
      EXPECT_EQ(PlottedY(1), yBefore);
    } else {
      EXPECT_EQ(beeps, 0);
      EXPECT_EQ(Field("RecNoEdit"), QString::number(c.end));
      EXPECT_DOUBLE_EQ(PlottedY(1), Stored(c.end, 1) / main.ds().MaxVal);
    }
    form.close();
  }
}

TEST_F(CSFormTest, AxisSwitchesBetweenLog10AndLinearAndEachShowingStartsFromTheMap) {
  main.Load(2, 3);
  main.SetLogScale(true);
  const auto expectLog = [this] {
    QCPAxis* axis = Chart()->yAxis;
    EXPECT_TRUE(form.LogAxis());
    EXPECT_EQ(axis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_TRUE(axis->ticker().dynamicCast<QCPAxisTickerLog>());
    EXPECT_EQ(axis->range().lower, 0.01);
    EXPECT_EQ(axis->range().upper, 1.0);
    // The caption names the scale a click would switch to, the title the one in use.
    EXPECT_EQ(ScalingCaption(), "Linear");
    EXPECT_EQ(Title(), "Log10 Spectrum");
  };
  const auto expectLinear = [this] {
    QCPAxis* axis = Chart()->yAxis;
    EXPECT_FALSE(form.LogAxis());
    EXPECT_EQ(axis->scaleType(), QCPAxis::stLinear);
    const auto fixed = axis->ticker().dynamicCast<QCPAxisTickerFixed>();
    // Inside a lambda ASSERT leaves the lambda alone, not the test; here it guards the
    // dereferences below.
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->tickStep(), 0.1);
    EXPECT_EQ(fixed->scaleStrategy(), QCPAxisTickerFixed::ssNone);
    EXPECT_EQ(axis->range().lower, 0.0);
    EXPECT_EQ(axis->range().upper, 1.0);
    EXPECT_EQ(ScalingCaption(), "Log10");
    EXPECT_EQ(Title(), "Linear Spectrum");
  };
  form.show();
  expectLog();
  Click("ScalingBtn");
  expectLinear();
  EXPECT_TRUE(main.doc.Options().logScale);  // the map's scaling is not the window's
  Click("ScalingBtn");
  expectLog();
  // Leaves the window linear while the map is logarithmic, so the next showing tells whether it
  // starts from the map or from the window's last state.
  Click("ScalingBtn");
  expectLinear();
  form.close();
  form.show();
  expectLog();
  form.close();
  main.SetLogScale(false);
  form.show();
  expectLinear();
}

TEST_F(CSFormTest, ForceMinBoxIsReadAtTheMomentOfPlotting) {
  main.Load(1, 2);
  form.show();
  // The cast makes this a division in double; a quotient rounded to float could miss the few
  // last-place units EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(PlottedY(1), main.ds().MinVal / static_cast<double>(main.ds().MaxVal));
  main.doc.SetForceMinTo0(true);  // ticked, no Apply
  // Stepping away and back plots record 1 again, now with the minimum subtracted: min - min = 0.
  Click("NextRecBtn");
  Click("PrevRecBtn");
  EXPECT_EQ(PlottedY(1), 0.0);  // the minimum
  main.doc.SetForceMinTo0(false);
  Click("NextRecBtn");
  EXPECT_EQ(PlottedY(256), 1.0);  // the maximum, unticked
}

TEST_F(CSFormTest, Log10AxisPutsZeroAndNegativeValuesAtTheBottomEdge) {
  main.Load(1, 1, "/data/run1.tl", [](SpectrumDataSet& ds) {
    // Indices count from 0, so these are points 5 and 6. MinVal is set as well, to agree with the
    // new lowest value.
    ds.Record(1)[4] = 0.0f;
    ds.Record(1)[5] = -3.0f;
    ds.MinVal = -3.0f;
  });
  main.SetLogScale(true);
  form.show();
  // 0.01 is the lower end of the log axis; 0 and negative values have no logarithm to place them
  // by.
  EXPECT_EQ(PlottedY(5), 0.01);
  EXPECT_EQ(PlottedY(6), 0.01);
  Click("ScalingBtn");  // linear: they keep their values and run off the plot
  EXPECT_EQ(PlottedY(5), 0.0);
  EXPECT_LT(PlottedY(6), 0.0);
}

// Normalising divides by the maximum, so a maximum of 0 leaves the graph empty and puts the reason
// in the title. The fields still follow the record.
TEST_F(CSFormTest, MaximumOfZeroGivesNoNormalisedPlot) {
  main.Load(1, 3, "/data/run1.tl", [](SpectrumDataSet& ds) { ds.MaxVal = 0.0f; });
  main.doc.SetCurrentRecord(2);
  form.show();
  EXPECT_EQ(Title(), "No normalised plot: the maximum is 0.");
  EXPECT_EQ(Spectrum()->data()->size(), 0);
  EXPECT_EQ(Fields(), (QStringList{"1", "2", "2"}));
}

TEST_F(CSFormTest, AfterAFailedLoadTheWindowDoesNotOpenAndStepsOnlyBeep) {
  main.Load(15, 15);
  main.doc.SetCurrentRecord(200);
  main.FailLoad(1, 5);
  // Read after the failure, so the steps are measured against whatever record it left.
  const int current = main.doc.CurrentRecord();
  form.show();
  EXPECT_FALSE(form.isVisible());
  // The signal comes even though the window never appeared, so a listener is not left waiting for
  // a close.
  EXPECT_EQ(showingsEnded, 1);
  for (const char* button : {"PrevRecBtn", "NextRecBtn", "PrevSetBtn", "NextSetBtn"}) Click(button);
  EXPECT_EQ(beeps, 4);
  EXPECT_EQ(main.doc.CurrentRecord(), current);
}

TEST_F(CSFormTest, AFailedLoadWhileOpenLeavesNothingToStepOrPlot) {
  main.Load(15, 15);
  main.doc.SetCurrentRecord(200);
  form.show();
  main.FailLoad(1, 5);
  const int current = main.doc.CurrentRecord();
  // The window had record 200 plotted when the load failed; a step must go by the document's
  // present state, not by that plot.
  Click("PrevSetBtn");
  Click("NextRecBtn");
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(main.doc.CurrentRecord(), current);
  Click("ScalingBtn");  // plots the current record: there is none
  EXPECT_EQ(Spectrum()->data()->size(), 0);
  EXPECT_EQ(Title(), "No data loaded.");
}

TEST_F(CSFormTest, CurrentRecordBeyondTheRecordsHeldIsNeverRead) {
  main.Load(1, 5);
  main.doc.SetCurrentRecord(17);  // refused: no such record
  EXPECT_EQ(main.doc.CurrentRecord(), 1);
  form.show();
  // Asks for the record directly, past the document's own refusal above.
  form.PlotRecord(17);
  EXPECT_EQ(Spectrum()->data()->size(), 0);
  EXPECT_EQ(Title(), "No record 17: the data holds records 1..5.");
  // Refused because the current record is still 1: the direct plot did not move it.
  Click("PrevRecBtn");
  EXPECT_EQ(beeps, 1);
}

TEST_F(CSFormTest, ClosingHidesTheWindowAndEnablesShowCrossSection) {
  main.Load(1, 2);
  form.show();
  ASSERT_TRUE(form.isVisible());
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(showingsEnded, 1);
  main.doc.SetCurrentRecord(2);
  form.show();  // the same window, on the record set meanwhile
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Field("RecNoEdit"), "2");
}

TEST_F(CSFormTest, CopyPutsTheChartOnTheClipboard) {
  main.Load(1, 2);
  form.show();
  // Emptied first, so what is found below comes from this click.
  QApplication::clipboard()->clear();
  Click("CopyBtn");
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));
  // The title is searched for in the SVG bytes, so it has to be written there as text.
  EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("Linear Spectrum"));
  EXPECT_TRUE(mime->hasImage());
}

}  // namespace
}  // namespace orrimap
