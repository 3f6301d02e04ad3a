// The map of a loaded data set as a picture file, drawn by the viewer's own chart: the size
// asked for, the cells in their palette colours and the colour bar at 94..98 % of the width.
#include <gtest/gtest.h>

#include <QFile>

#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "gui_map/gui_fixture.h"
#include "map/colorbar_geometry.h"
#include "map/ui/MapPicture.h"

namespace orrimap::gui_test {
namespace {

class MapPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two data sets of two heights; every value 1 except one maximum, so that almost every
    // cell takes palette entry 0.
    const std::string file = WriteSpectrum(dir_, "map.tl", SpectrumFileContent::Of(4, [](int r, int p) {
                                             return r == 4 && p == 256 ? 100.0f : 1.0f;
                                           }));
    RecordedMessages messages;
    ASSERT_TRUE(ds_.AllocateRecords(2, 2, messages));
    ASSERT_TRUE(LoadSpectrumFile(ds_, LoadRequest{file}, messages));
  }

  TempDir dir_;
  SpectrumDataSet ds_;
};

TEST_F(MapPictureTest, PngHasTheSizeTheCellsAndTheColourBar) {
  const QString out = QString::fromStdString(dir_.File("map.png"));
  MapPictureOptions options;
  options.colorSet = 7;  // entry 0 white, entry 255 red
  options.size = QSize(800, 500);
  RenderMapPicture(ds_, options, out);

  QImage image(out);
  ASSERT_EQ(image.size(), QSize(800, 500));
  const ColorBarEdges bar = ColorBarHorizontal(800);
  // Somewhere in the bar's middle column its top is red; its bottom is white.
  const int x = (bar.left + bar.right) / 2;
  int topOfBar = -1;
  for (int y = 0; y < 500 && topOfBar < 0; ++y)
    if (image.pixelColor(x, y) == QColor(255, 3, 0)) topOfBar = y;
  ASSERT_GE(topOfBar, 0);
  EXPECT_EQ(image.pixelColor(bar.left - 1, topOfBar), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(bar.right, topOfBar), QColor(Qt::white));
  // The maximum's cell (top right of the map) is red too, left of the bar.
  bool redCell = false;
  for (int y = topOfBar; y < topOfBar + 40; ++y)
    for (int xx = bar.left - 120; xx < bar.left; ++xx)
      redCell |= image.pixelColor(xx, y) == QColor(255, 3, 0);
  EXPECT_TRUE(redCell);
}

TEST_F(MapPictureTest, SvgAndPdfAreWritten) {
  for (const char* name : {"map.svg", "map.PDF"}) {
    SCOPED_TRACE(name);
    const QString out = QString::fromStdString(dir_.File(name));
    RenderMapPicture(ds_, MapPictureOptions{}, out);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GT(file.size(), 1000);
  }
}

TEST_F(MapPictureTest, AnUnwritableFileIsAFailureNamingIt) {
  const QString out = QString::fromStdString(dir_.File("no/such/folder/map.png"));
  try {
    RenderMapPicture(ds_, MapPictureOptions{}, out);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("map.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace orrimap::gui_test
