// What the cleaning of the moments did, in the cross-section window while "Moments" is ticked: the
// cleaned values over the points it replaced as a line of their own (the measured line kept),
// each peak's region shaded and the echo's stronger and outlined, the line of text saying what
// was removed; and the window drawing anew when the document tells of new moments.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QSignalSpy>
#include <cmath>

#include "crosssection/cleaned_line.h"
#include "crosssection/ui/TCSForm.h"
#include "gui_support/test_document.h"
#include "moments/moment_text.h"
#include "tests/data_support/random.h"
#include "tests/data_support/spectral_lines.h"

namespace orrimap {
namespace {

// Noise of mean 10 (uniform 8..12), a narrow line 60 dB above it at point 128 (x = 0: ground
// clutter) and an echo at point 170 (x = 42) of width 3, 30 dB above; records 1..3 alike.
constexpr float kClutter = 1.0e7f;
void ClutterRecords(SpectrumDataSet& ds) {
  test_support::Random random(7);
  ds.MinVal = 1e30f;
  ds.MaxVal = 0.0f;
  for (int r = 1; r <= ds.NRec; ++r)
    for (int p = 1; p <= kPointsPerRecord; ++p) {
      float v = static_cast<float>(random.Uniform(8.0, 12.0) +
                                   test_support::GaussianLineValue(p, 0.0, 1.0e4, 170, 3));
      if (p == 128) v = kClutter;
      ds.Record(r)[p - 1] = v;
      ds.MinVal = std::min(ds.MinVal, v);
      ds.MaxVal = std::max(ds.MaxVal, v);
    }
}

class CSCleaning : public ::testing::Test {
 protected:
  CSCleaning() {
    main.Load(1, 3, "/data/clutter.tl", ClutterRecords);
    main.doc.SetMomentsShown(true);
  }
  ~CSCleaning() override { form.close(); }

  QCustomPlot* Chart() { return form.findChild<QCustomPlot*>(QStringLiteral("CSChart")); }
  QCPGraph* Graph(const char* name) {
    for (int i = 0; i < Chart()->graphCount(); ++i)
      if (Chart()->graph(i)->name() == QLatin1String(name)) return Chart()->graph(i);
    ADD_FAILURE() << "no graph " << name;
    return nullptr;
  }
  QCPItemRect* Rect(const QString& name) { return Chart()->findChild<QCPItemRect*>(name); }
  // The shown shades of the peaks other than the echo, as spans.
  std::vector<std::pair<double, double>> OtherPeaks() {
    std::vector<std::pair<double, double>> spans;
    for (int i = 1; QCPItemRect* r = Rect(QStringLiteral("peakRegion%1").arg(i)); ++i)
      if (r->visible()) spans.push_back({r->topLeft->coords().x(), r->bottomRight->coords().x()});
    return spans;
  }
  QString Text() {
    QCPLayoutGrid* layout = Chart()->plotLayout();
    if (layout->rowCount() < 3) return {};
    auto* text = qobject_cast<QCPTextElement*>(layout->element(1, 0));
    return text ? text->text() : QStringLiteral("(not a text)");
  }
  static std::vector<std::pair<double, double>> Points(QCPGraph* g) {
    std::vector<std::pair<double, double>> points;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
      points.push_back({it->key, it->value});
    return points;
  }

  // Moments of the loaded records made by hand: record 2 with three peaks, the echo the second
  // (points 165..175), the others at 120..136 and 250..4 (across the ends); its points 126..130
  // replaced by a straight line at 10, and the clutter flag.
  DataSetMoments HandMade() {
    DataSetMoments m = ComputeDataSetMoments(main.ds(), PlainMomentOptions(), KeepCleaned::kYes);
    m.options.maxPeaks = 3;
    m.peaks.assign(static_cast<std::size_t>(m.RecordCount()) * 3, PeakMoments{});
    for (int r = 1; r <= m.RecordCount(); ++r) m.records[static_cast<std::size_t>(r - 1)].peakCount = 0;
    RecordMoments& rec = m.records[1];
    rec.peakCount = 3;
    rec.echoPeak = 1;
    rec.leftPoint = 165;
    rec.rightPoint = 175;
    rec.flags = kClutterRemoved | kOtherPeaks;
    m.peaks[3] = PeakMoments{128, 120, 136};
    m.peaks[4] = PeakMoments{170, 165, 175};
    m.peaks[5] = PeakMoments{254, 250, 4};
    CleanedRecord& c = m.cleaned[1];
    for (int p = 126; p <= 130; ++p) {
      c.values[static_cast<std::size_t>(p - 1)] = 10.0f;
      c.replaced.set(static_cast<std::size_t>(p - 1));
    }
    return m;
  }

  TestDocument main;
  TCSForm form{main.doc};
};

TEST_F(CSCleaning, ReplacedPointsOtherPeaksAndTheEchoDrawnFromTheMoments) {
  const DataSetMoments moments = HandMade();
  form.UseMoments(&moments);
  main.doc.SetForceMinTo0(false);
  main.doc.SetCurrentRecord(2);
  form.show();
  const double maxVal = main.ds().MaxVal;

  // The measured line keeps the clutter; the cleaned line goes from point 125 over 126..130 to
  // 131, the replaced points marked on it.
  const std::vector<std::pair<double, double>> measured = Points(Graph("spectrum0"));
  ASSERT_EQ(measured.size(), 256u);
  EXPECT_EQ(measured[127], std::make_pair(0.0, double(kClutter / maxVal)));
  const std::vector<std::pair<double, double>> line = Points(Graph("cleaned"));
  const std::vector<CleanedLinePoint> want = CleanedLinePoints(moments.CleanedOf(2)->replaced);
  ASSERT_EQ(line.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line[i].first, want[i].x);
    if (want[i].point == 0) {
      EXPECT_TRUE(std::isnan(line[i].second));
    } else {
      const float v = moments.CleanedOf(2)->values[static_cast<std::size_t>(want[i].point - 1)];
      EXPECT_DOUBLE_EQ(line[i].second, double(v / maxVal));
    }
  }
  const std::vector<std::pair<double, double>> replaced = Points(Graph("replaced"));
  ASSERT_EQ(replaced.size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(replaced[static_cast<std::size_t>(i)], std::make_pair(-2.0 + i, 10.0 / maxVal));
  EXPECT_NE(Graph("cleaned")->pen().color(), Graph("spectrum0")->pen().color());

  // The other peaks lightly, the echo stronger and outlined.
  EXPECT_EQ(OtherPeaks(),
            (std::vector<std::pair<double, double>>{{-8.5, 8.5}, {121.5, 128.5}, {-127.5, -123.5}}));
  QCPItemRect* echo = Rect(QStringLiteral("signalRegion1"));
  ASSERT_TRUE(echo->visible());
  EXPECT_EQ(echo->topLeft->coords().x(), 36.5);
  EXPECT_EQ(echo->bottomRight->coords().x(), 47.5);
  EXPECT_NE(echo->pen().style(), Qt::NoPen);
  EXPECT_GT(echo->brush().color().alpha(), Rect(QStringLiteral("peakRegion1"))->brush().color().alpha());

  EXPECT_TRUE(Text().contains(QStringLiteral(", 3 peaks, clutter removed, flags: ")));

  // A record without peaks of its own beside the echo, and nothing replaced: none of it.
  main.doc.SetCurrentRecord(1);
  form.PlotRecord(1);
  EXPECT_TRUE(OtherPeaks().empty());
  EXPECT_TRUE(Points(Graph("cleaned")).empty());
  EXPECT_TRUE(Points(Graph("replaced")).empty());

  // Unticking the box takes it all away.
  main.doc.SetCurrentRecord(2);
  form.PlotRecord(2);
  main.doc.SetMomentsShown(false);
  EXPECT_TRUE(OtherPeaks().empty());
  EXPECT_TRUE(Points(Graph("cleaned")).empty());
  EXPECT_TRUE(Points(Graph("replaced")).empty());
  EXPECT_FALSE(echo->visible());
}

TEST_F(CSCleaning, TheWindowDrawsTheDocumentsMomentsAnewWhenToldOfThem) {
  main.doc.SetCurrentRecord(2);
  form.show();
  const auto expected = [this] { return QString::fromStdString(MomentsLine(*main.doc.MomentsOf(2))); };
  EXPECT_EQ(Text(), expected());
  // Whatever the cleaning did to the clutter: the measured line keeps it, and a replaced point
  // shows the cleaned value, on the line of its own, below the clutter.
  EXPECT_EQ(Points(Graph("spectrum0"))[127].second, double(kClutter / main.ds().MaxVal));
  const CleanedRecord* cleaned = main.doc.AllMoments().CleanedOf(2);
  ASSERT_NE(cleaned, nullptr);
  EXPECT_EQ(Points(Graph("replaced")).size(), cleaned->replaced.count());
  EXPECT_EQ((main.doc.MomentsOf(2)->flags & kClutterRemoved) != 0,
            Text().contains(QStringLiteral("clutter removed")));
  for (const auto& [x, y] : Points(Graph("replaced"))) EXPECT_LT(y, kClutter / main.ds().MaxVal) << x;

  // New options: the line is that of the moments computed with them, at once.
  MomentOptions averaged = PlainMomentOptions();
  averaged.averages = 64;
  main.doc.SetMomentOptions(averaged);
  EXPECT_EQ(main.doc.AllMoments().options, averaged);
  EXPECT_EQ(Text(), expected());
  EXPECT_TRUE(Points(Graph("replaced")).empty());  // every step off: nothing replaced
  main.doc.SetPointUnit("m s-1");
  EXPECT_EQ(Text(), QString::fromStdString(MomentsLine(*main.doc.MomentsOf(2), '.', "m s-1")));
}

}  // namespace
}  // namespace orrimap
