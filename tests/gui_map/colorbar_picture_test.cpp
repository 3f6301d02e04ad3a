// The colour bar is part of every picture of the chart: the widget on the screen, the SVG of
// the clipboard copy and the printout. Across it sits at 94..98 % of the chart's on-screen
// width; up and down its 256 bands tile the plot rectangle of the paint in progress.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "gui/chart_pictures.h"
#include "gui_support/gui_fixture.h"
#include "map/colorbar_geometry.h"
#include "tests/support/write_targets.h"

namespace orrimap::gui_test {
namespace {

using test_support::ReadText;
using test_support::WriteText;

// Which band covers row y of a plot rectangle from top to bottom (exclusive), or -1.
int BandAtRow(int top, int bottom, int y) {
  // A band covers upper to lower - 1, so neighbours share no row, and a band with upper equal to
  // lower matches none. A y outside the rectangle ends in -1, which callers must not use as a
  // grey.
  for (int i = 0; i < 256; ++i) {
    const BandEdges e = ColorBarBand(top, bottom, i);
    if (y >= e.upper && y < e.lower) return i;
  }
  return -1;
}

class ColorBarPicture : public ::testing::Test {
 protected:
  // Set 0 is the grey ramp: entry i is (i, i, i), so a pixel's grey names its band.
  void SetUp() override { palette_ = PaletteOf(0); }

  // The chart is given the address of palette_, not a palette of its own, so a test can change the
  // colours later and replot. The caller owns the chart and must drop it before the fixture goes.
  std::unique_ptr<TMainChart> ShownChart(QSize size) {
    auto chart = std::make_unique<TMainChart>(&palette_);
    chart->resize(size);
    chart->show();
    // EXPECT, because ASSERT returns void and cannot be used in a function that returns a value. A
    // window that is not exposed fails the test but does not stop it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    // Lays the chart out at its new size, so that the axisRect() the tests read matches the
    // picture they grab.
    chart->replot();
    return chart;
  }

  Palette palette_{};
};

// The expected columns are written out rather than taken from ColorBarHorizontal, so an error
// there shows up here. For 441 pixels, 94 % is 414.54 and 98 % is 432.18. Rounded down, the bar
// starts at 414 and ends before 432, so its last column is 431.
TEST_F(ColorBarPicture, StandsAtTheChartsOnScreenWidth) {
  struct Case {
    const char* name;
    int width;
    int firstColumn;
    int lastColumn;
  };
  const Case cases[] = {
      {"441 pixels", 441, 414, 431}, {"600 pixels", 600, 564, 587}, {"1000 pixels", 1000, 940, 979}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chart = ShownChart(QSize(c.width, 480));
    const QImage image = chart->grab().toImage();
    const QRect plot = chart->axisRect()->rect();
    const int y = plot.top() + plot.height() / 2;
    // The bottom is given as top + height because QRect::bottom() is the last row itself, while
    // the band functions take an exclusive end.
    const int grey = BandAtRow(plot.top(), plot.top() + plot.height(), y);
    ASSERT_GE(grey, 0);
    EXPECT_EQ(PixelAt(image, c.firstColumn, y), QColor(grey, grey, grey));
    EXPECT_EQ(PixelAt(image, c.lastColumn, y), QColor(grey, grey, grey));
    // White directly beside the first and last column pins both edges to the pixel.
    EXPECT_EQ(PixelAt(image, c.firstColumn - 1, y), QColor(Qt::white));
    EXPECT_EQ(PixelAt(image, c.lastColumn + 1, y), QColor(Qt::white));
  }
}

TEST_F(ColorBarPicture, BandsRunFromEntry0AtTheBottomToEntry255AtTheTopOfThePlotArea) {
  auto chart = ShownChart(QSize(441, 520));
  const QImage image = chart->grab().toImage();
  const QRect plot = chart->axisRect()->rect();
  const int top = plot.top();
  const int bottom = plot.top() + plot.height();
  const int x = ColorBarHorizontal(441).left;
  for (int y = top; y < bottom; ++y) {
    const int band = BandAtRow(top, bottom, y);
    ASSERT_EQ(PixelAt(image, x, y), QColor(band, band, band)) << "row " << y;
  }
  EXPECT_EQ(PixelAt(image, x, top - 1), QColor(Qt::white));
  EXPECT_EQ(PixelAt(image, x, bottom), QColor(Qt::white));
}

TEST_F(ColorBarPicture, ShowsThePaletteAsItStandsAtEachPaint) {
  auto chart = ShownChart(QSize(441, 480));
  // Changes the palette the chart already points to. The new colours must appear after a replot,
  // without the chart being told of them.
  BuildPalette(palette_, 7);  // white at the bottom, red at the top
  chart->replot();
  const QImage image = chart->grab().toImage();
  const QRect plot = chart->axisRect()->rect();
  EXPECT_EQ(PixelAt(image, 420, plot.top() + plot.height() - 1), QColor(255, 255, 255));
  EXPECT_EQ(PixelAt(image, 420, plot.top()), QColor(255, 3, 0));
}

TEST_F(ColorBarPicture, IsInTheSvgOfTheClipboardCopy) {
  auto chart = ShownChart(QSize(441, 480));
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  WriteChartSvg(chart.get(), &buffer);
  // Without this, axisRect() below would describe the SVG's layout and not the widget's.
  chart->replot();  // the SVG laid the chart out at its own size

  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  QImage image(chart->size(), QImage::Format_ARGB32);
  // A new QImage has undefined pixels, and the checks beside the bar need white where the SVG
  // paints nothing.
  image.fill(Qt::white);
  QPainter painter(&image);
  // Scaled to the widget's size, so that widget coordinates apply to the rendered SVG.
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(chart->size())));
  painter.end();

  const QRect plot = chart->axisRect()->rect();
  const int bottom = plot.top() + plot.height();
  for (int band : {0, 128, 255}) {
    SCOPED_TRACE(band);
    const BandEdges e = ColorBarBand(plot.top(), bottom, band);
    // The middle row of the band, away from edges that scaling may blend: rows 10 to 12
    // (exclusive) give (10 + 12 - 1) / 2 = 10.
    const int y = (e.upper + e.lower - 1) / 2;
    EXPECT_EQ(PixelAt(image, 416, y), QColor(band, band, band));
    EXPECT_EQ(PixelAt(image, 430, y), QColor(band, band, band));
  }
  // The bar covers columns 414 to 431 here. 412 and 433 lie two columns outside it, so a blended
  // edge does not decide the result.
  EXPECT_EQ(PixelAt(image, 412, plot.top() + 5), QColor(Qt::white));
  EXPECT_EQ(PixelAt(image, 433, plot.top() + 5), QColor(Qt::white));
}

TEST_F(ColorBarPicture, PrintoutIsWrittenAsOnePdfPage) {
  auto chart = ShownChart(QSize(441, 480));
  TempDir dir;
  const QString file = QString::fromStdString(dir.File("printout.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  PrintChart(chart.get(), printer, QStringLiteral("MainChart"));
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // "/Type /Page" also matches inside "/Type /Pages", the page tree's node. One page and one node
  // count as 2 - 1 = 1.
  EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
  // The job title, in the document information as UTF-16.
  EXPECT_TRUE(
      bytes.contains(QByteArray("\xfe\xff") + QByteArray::fromRawData("\0M\0a\0i\0n\0C\0h\0a\0r\0t", 18)));
}

TEST_F(ColorBarPicture, PrintingToAFileRefusesADeviceAndKeepsTheOldFileOnAFullDisk) {
  auto chart = ShownChart(QSize(441, 480));
  test_support::FullDisk disk;
  SCOPED_TRACE(disk.How());
  // Must come before Fill(), while there is still room for the old file.
  WriteText(disk / "old.pdf", "old printout");
  disk.Fill();
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"the full device", "/dev/full", "it is a device, not a regular file; nothing written."},
      {"a full disk", (disk / "old.pdf").string(), "the PDF written is incomplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(c.file));
    try {
      PrintChart(chart.get(), printer, QStringLiteral("MainChart"));
      // ADD_FAILURE, not FAIL, so that the remaining case and the checks after the loop still run.
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(printer.outputFileName().toStdString(), c.file);  // the printer keeps the user's file
  }
  EXPECT_EQ(ReadText(disk / "old.pdf"), "old printout");
  // No partial or temporary file may stay behind next to the old one.
  EXPECT_EQ(disk.Entries(), std::set<std::string>{"old.pdf"});
  // The device node must still be there, not replaced by a regular file of that name.
  EXPECT_EQ(std::filesystem::status("/dev/full").type(), std::filesystem::file_type::character);
}

}  // namespace
}  // namespace orrimap::gui_test
