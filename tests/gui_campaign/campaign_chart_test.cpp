// The campaign chart as timeheight draws it: every file's column in its place on the time axis in
// the colour of its value, the cells without signal in the neutral grey, the gaps blank, and the
// column under a pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "campaign/campaign_section.h"
#include "campaign/ui/CampaignChart.h"
#include "gui/chart_pictures.h"
#include "moments/moment_quantities.h"

namespace orrimap {
namespace {

constexpr int kRows = 4;
const std::vector<std::size_t> kSnrAndShift{MomentColumnIndex("snr"), MomentColumnIndex("doppler_shift")};

// Column c: SNR 10 (c mod 3) + row / 10, shift 10 (c mod 3 - 1) + row / 10, so that neighbours
// differ by a third of the scale; rows in `quiet` have no signal.
CampaignColumn ColumnAt(int c, double time, const std::vector<int>& quiet = {}) {
  CampaignColumn col{"/data/day/f" + std::to_string(c) + ".tl", time, kRows, {}, {}};
  col.values.resize(2 * kRows);
  col.noSignal.assign(kRows, 0);
  for (int r = 0; r < kRows; ++r) {
    col.values[static_cast<std::size_t>(r)] = static_cast<float>(10 * (c % 3) + r / 10.0);
    col.values[static_cast<std::size_t>(kRows + r)] = static_cast<float>(10 * (c % 3 - 1) + r / 10.0);
  }
  for (int r : quiet) {
    col.noSignal[static_cast<std::size_t>(r)] = 1;
    col.values[static_cast<std::size_t>(r)] = std::nanf("");
    col.values[static_cast<std::size_t>(kRows + r)] = std::nanf("");
  }
  return col;
}

// The same colour within a level of the scale's 256 (the map and the gradient round apart).
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
         std::abs(a.blue() - b.blue()) <= 3;
}

struct Drawn {
  std::unique_ptr<CampaignChart> chart;
  QImage image;
  std::shared_ptr<const CampaignSection> section;

  QColor Pixel(int panel, double time, int row, double offset = 0) const {
    QCPAxisRect* rect = chart->PanelRect(panel);
    const double x = rect->axis(QCPAxis::atBottom)->coordToPixel(time);
    const double y = rect->axis(QCPAxis::atLeft)->coordToPixel(row + 1 + offset);
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
  }
  QColor Expected(int panel, double value) const {
    return QColor(chart->PanelGradient(panel).color(value, chart->PanelRange(panel)));
  }
};

Drawn Draw(std::vector<CampaignColumn> columns, QSize size, TimeSource source = TimeSource::kModified) {
  Drawn d;
  d.section =
      std::make_shared<const CampaignSection>(MakeSection(std::move(columns), {kSnrAndShift, {}, {}}));
  d.chart = std::make_unique<CampaignChart>();
  d.chart->resize(size);
  d.chart->SetSection(d.section, {{}, {}, "1", source});
  // Never shown: the chart is laid out at its size here, as for a picture.
  d.chart->setViewport(QRect(QPoint(0, 0), size));
  d.image = ChartImage(d.chart.get(), size);
  d.chart->replot();
  return d;
}

TEST(CampaignChart, ShowsEveryFilesColumnInItsPlace) {
  struct Case {
    const char* name;
    int files;
    QSize size;
  };
  // The last: more files than half the panels' width in pixels, every one still seen.
  for (const Case& c :
       {Case{"a dozen files", 12, {900, 700}}, Case{"a thousand files", 1000, {1600, 1000}}}) {
    SCOPED_TRACE(c.name);
    std::vector<CampaignColumn> columns;
    for (int i = c.files - 1; i >= 0; --i) columns.push_back(ColumnAt(i, 1.7e9 + 300.0 * i));  // any order
    const Drawn d = Draw(std::move(columns), c.size);
    ASSERT_EQ(d.chart->PanelCount(), 2);
    // The pixel in the middle of each file's span shows that file's value (its neighbours' differ
    // by a third of the scale), and the chart names that file under it.
    int wrong = 0;
    QCPAxis* time = d.chart->PanelRect(0)->axis(QCPAxis::atBottom);
    for (int i = 0; i < c.files; ++i) {
      const TimeSpan span = d.section->spans[static_cast<std::size_t>(i)];
      const double middle = (span.start + span.end) / 2;
      if (d.chart->ColumnAtPixel(time->coordToPixel(middle)) != i) ++wrong;
      for (int panel = 0; panel < 2; ++panel)
        for (int row = 0; row < kRows; row += kRows - 1) {
          const float value =
              d.section->columns[static_cast<std::size_t>(i)]->Value(static_cast<std::size_t>(panel), row);
          if (!Near(d.Pixel(panel, middle, row), d.Expected(panel, value))) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(CampaignChart, CellsWithoutSignalAreGreyAndGapsBlank) {
  // Files every minute, then none for an hour: a gap.
  std::vector<CampaignColumn> columns;
  for (int i = 0; i < 10; ++i)
    columns.push_back(ColumnAt(i, 1.7e9 + 60.0 * i + (i >= 5 ? 3600 : 0),
                               i == 2 ? std::vector<int>{1} : std::vector<int>{}));
  const Drawn d = Draw(std::move(columns), {1000, 700});
  const QColor grey(kNoSignalColour.r, kNoSignalColour.g, kNoSignalColour.b);
  for (int panel = 0; panel < 2; ++panel) {
    SCOPED_TRACE(panel);
    EXPECT_EQ(d.Pixel(panel, 1.7e9 + 150, 1), grey);                     // file 2, row 2
    EXPECT_NE(d.Pixel(panel, 1.7e9 + 150, 0), grey);                     // its other rows have values
    EXPECT_EQ(d.Pixel(panel, 1.7e9 + 1807, 1, 0.3), QColor(Qt::white));  // inside the gap, off the grid
    // The column before the gap, one interval wide.
    EXPECT_TRUE(Near(d.Pixel(panel, 1.7e9 + 270, 1), d.Expected(panel, panel == 0 ? 10.1 : 0.1)));
  }
  const double inGap = d.chart->PanelRect(1)->axis(QCPAxis::atBottom)->coordToPixel(1.7e9 + 1800);
  EXPECT_EQ(d.chart->ColumnAtPixel(inGap), -1);
}

TEST(CampaignChart, ScalesFitTheirQuantities) {
  std::vector<CampaignColumn> columns;
  for (int i = 0; i < 10; ++i) columns.push_back(ColumnAt(i, 60.0 * i));
  const Drawn d = Draw(std::move(columns), {800, 600});
  // The Doppler shift's scale is symmetric about zero; the SNR's is its robust range.
  const QCPRange shift = d.chart->PanelRange(1);
  EXPECT_DOUBLE_EQ(shift.lower, -shift.upper);
  EXPECT_GT(shift.upper, 10.0);
  EXPECT_LT(d.chart->PanelRange(0).lower, 0.5);
  EXPECT_GT(d.chart->PanelRange(0).upper, 20.0);
  EXPECT_EQ(d.chart->PanelScale(0)->axis()->label(), QStringLiteral("SNR (dB)"));
  EXPECT_EQ(d.chart->PanelScale(1)->axis()->label(), QStringLiteral("Doppler shift (points)"));
}

TEST(CampaignChart, NeighbouringTimeLabelsDifferAtEverySpan) {
  struct Case {
    const char* name;
    double interval;       // between the ten files: the span is ten of them
    const char* expected;  // a label the axis shows, or none to look for
  };
  // From 2023-11-14 22:13:20.3 UTC on.
  constexpr double kStart = 1.7e9 + 0.3;
  for (const Case& c :
       {Case{"two weeks", 120960, nullptr}, Case{"three days", 25920, nullptr}, Case{"a day", 8640, "00:00"},
        Case{"six hours", 2160, "00:00"}, Case{"an hour", 360, "22:30"},
        Case{"twenty minutes", 120, "22:20:00"}, Case{"five minutes", 30, "22:15:00"},
        Case{"a minute", 6, "22:14:00"}, Case{"ten seconds", 1, "22:13:24"},
        Case{"three seconds", 0.3, "22:13:22"}, Case{"a second", 0.1, "22:13:20.6"},
        Case{"half a second", 0.05, "22:13:20.5"}, Case{"a tenth of a second", 0.01, "22:13:20.34"},
        Case{"a hundredth of a second", 1e-3, "22:13:20.304"}, Case{"a millisecond", 1e-4, "22:13:20.3004"},
        Case{"ten microseconds", 1e-6, "22:13:20.300004"},
        Case{"files a double's resolution apart", 2.4e-7, nullptr}}) {
    SCOPED_TRACE(c.name);
    std::vector<CampaignColumn> columns;
    for (int i = 0; i < 10; ++i) columns.push_back(ColumnAt(i, kStart + c.interval * i));
    const Drawn d = Draw(std::move(columns), {1200, 700});
    const QVector<QString> labels = d.chart->PanelRect(1)->axis(QCPAxis::atBottom)->tickVectorLabels();
    EXPECT_GE(labels.size(), 2);
    const std::string shown = labels.join(", ").toStdString();
    for (qsizetype i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i - 1], labels[i]) << shown;
    if (c.expected) {
      EXPECT_TRUE(labels.contains(QString::fromUtf8(c.expected))) << shown;
    }
  }
}

}  // namespace
}  // namespace orrimap
