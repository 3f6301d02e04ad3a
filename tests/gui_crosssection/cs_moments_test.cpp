// The cross-section window while "Moments" is ticked: the noise level and the noise maximum as
// horizontal lines, the signal region shaded (in two pieces when it wraps across the ends), and
// a line of text under the title; all of it gone when the box is unticked, at once.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "crosssection/ui/TCSForm.h"
#include "gui_support/test_document.h"
#include "tests/data_support/spectral_lines.h"

namespace orrimap {
namespace {

using test_support::SampleSpectrumValue;

// Record 1 the sample spectrum (noise 9.712963, maximum 11.67, region 18..22), record 2 the same
// turned by 19 points (its region 255..3, across the ends), record 3 flat (no signal).
void SampleRecords(SpectrumDataSet& ds) {
  for (int p = 1; p <= kPointsPerRecord; ++p) {
    ds.Record(1)[p - 1] = static_cast<float>(SampleSpectrumValue(p));
    ds.Record(2)[p - 1] = static_cast<float>(SampleSpectrumValue((p + 18) % 256 + 1));
    ds.Record(3)[p - 1] = 20.0f;
  }
  ds.MinVal = 8.065f;
  ds.MaxVal = 640.818f;
}

class CSMoments : public ::testing::Test {
 protected:
  CSMoments() {
    main.Load(1, 3, "/data/sample.tl", SampleRecords);
    // The sample repeats one spectrum eight times over: the single-peak definitions, whose
    // region and line of text these cases hold.
    main.doc.SetMomentOptions(PlainMomentOptions());
    main.doc.SetMomentsShown(true);
  }
  ~CSMoments() override { form.close(); }

  QCustomPlot* Chart() { return form.findChild<QCustomPlot*>(QStringLiteral("CSChart")); }
  template <typename T>
  T* Item(const char* name) {
    return Chart()->findChild<T*>(QString::fromLatin1(name));
  }
  double LineY(const char* name) { return Item<QCPItemStraightLine>(name)->point1->coords().y(); }
  bool Shown(const char* name) { return Item<QCPAbstractItem>(name)->visible(); }
  std::pair<double, double> Shade(const char* name) {
    auto* rect = Item<QCPItemRect>(name);
    return {rect->topLeft->coords().x(), rect->bottomRight->coords().x()};
  }
  // The line of text below the title, empty when there is none.
  QString Text() {
    QCPLayoutGrid* layout = Chart()->plotLayout();
    if (layout->rowCount() < 3) return {};
    auto* text = qobject_cast<QCPTextElement*>(layout->element(1, 0));
    return text ? text->text() : QStringLiteral("(not a text)");
  }

  TestDocument main;
  TCSForm form{main.doc};
};

TEST_F(CSMoments, NoiseLinesShadedRegionAndTheLineOfText) {
  struct Case {
    const char* name;
    int record;
    bool forceMinTo0;
    double noise, noiseMax;
    std::vector<std::pair<double, double>> region;
    const char* text;
  };
  const Case cases[] = {
      {"the sample",
       1,
       false,
       9.712963,
       11.67,
       {{-110.5, -105.5}},
       "noise 9.713, SNR -0.5269 dB, shift -108 pt, width 1.248 pt, flags: none"},
      {"the sample, measured from the minimum",
       1,
       true,
       9.712963 - 8.065,
       11.67 - 8.065,
       {{-110.5, -105.5}},
       "noise 9.713, SNR -0.5269 dB, shift -108 pt, width 1.248 pt, flags: none"},
      {"across the ends",
       2,
       false,
       9.712963,
       11.67,
       {{126.5, 128.5}, {-127.5, -124.5}},
       "noise 9.713, SNR -0.5269 dB, shift -127 pt, width 1.248 pt, flags: wraps around"},
      {"no signal", 3, false, 20.0, 20.0, {}, "noise 20, SNR n/a, shift n/a, width n/a, flags: no signal"},
  };
  const double maxVal = 640.818f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.doc.SetForceMinTo0(c.forceMinTo0);
    main.doc.SetCurrentRecord(c.record);
    form.show();
    ASSERT_TRUE(Shown("noiseLevel"));
    ASSERT_TRUE(Shown("noiseMax"));
    EXPECT_NEAR(LineY("noiseLevel"), c.noise / maxVal, 1e-7);
    EXPECT_NEAR(LineY("noiseMax"), c.noiseMax / maxVal, 1e-7);
    const char* pieces[] = {"signalRegion1", "signalRegion2"};
    for (std::size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(pieces[i]);
      ASSERT_EQ(Shown(pieces[i]), i < c.region.size());
      if (i < c.region.size()) {
        EXPECT_EQ(Shade(pieces[i]), c.region[i]);
      }
    }
    EXPECT_EQ(Text(), c.text);
    form.close();
  }
}

TEST_F(CSMoments, UntickingTheBoxTakesEverythingAwayAtOnceAndTickingBringsItBack) {
  form.show();
  ASSERT_FALSE(Text().isEmpty());
  const QRect withText = Chart()->axisRect()->rect();
  main.doc.SetMomentsShown(false);
  EXPECT_TRUE(Text().isEmpty());
  EXPECT_EQ(Chart()->plotLayout()->rowCount(), 2);  // the title and the plot
  for (const char* name : {"noiseLevel", "noiseMax", "signalRegion1", "signalRegion2"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Shown(name));
  }
  Chart()->replot();
  EXPECT_GT(Chart()->axisRect()->rect().height(), withText.height());  // the plot takes the room back
  main.doc.SetMomentsShown(true);
  EXPECT_EQ(Text(), "noise 9.713, SNR -0.5269 dB, shift -108 pt, width 1.248 pt, flags: none");
  EXPECT_TRUE(Shown("noiseLevel"));
}

TEST_F(CSMoments, NothingOfTheMomentsWhileTheBoxIsUnticked) {
  main.doc.SetMomentsShown(false);
  form.show();
  EXPECT_TRUE(Text().isEmpty());
  for (const char* name : {"noiseLevel", "noiseMax", "signalRegion1", "signalRegion2"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Shown(name));
  }
}

}  // namespace
}  // namespace orrimap
