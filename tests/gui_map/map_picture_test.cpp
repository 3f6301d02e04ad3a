// The map of a loaded data set as a picture file, drawn by the viewer's own chart: the size
// asked for, the cells in their palette colours and the colour bar at 94..98 % of the width,
// and a PNG that holds, pixel for pixel, what the chart draws into a pixmap, as does the picture
// drawn into the frame of a batch.
#include <gtest/gtest.h>

#include <QPixmap>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/safe_file.h"
#include "base/user_messages.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "gui_support/gui_fixture.h"
#include "map/colorbar_geometry.h"
#include "map/ui/MapPicture.h"
#include "tests/support/write_targets.h"

namespace orrimap::gui_test {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::ReadText;
using test_support::WriteText;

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
  const std::string out = dir_.File("map.png");
  MapPictureOptions options;
  options.display.colorSet = 7;  // entry 0 white, entry 255 red
  options.size = QSize(800, 500);
  RenderMapPicture(ds_, options, out);

  QImage image(QString::fromStdString(out));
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

// "" when the images are equal, else where and how they first differ.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QStringLiteral("pixel (%1, %2): %3 against %4")
            .arg(x)
            .arg(y)
            .arg(a.pixel(x, y), 8, 16)
            .arg(b.pixel(x, y), 8, 16)
            .toStdString();
  return "";
}

TEST_F(MapPictureTest, PngHoldsExactlyWhatTheChartDrawsIntoAPixmap) {
  // Three data sets of four heights over several decades, so that every cell of a row differs
  // from its neighbours and both scalings spread over the palette.
  const std::string file =
      WriteSpectrum(dir_, "decades.tl", SpectrumFileContent::Of(12, [](int r, int p) {
                      return static_cast<float>(std::pow(10.0, ((r * 37 + p * 11) % 97) / 24.0));
                    }));
  RecordedMessages messages;
  SpectrumDataSet ds;
  ASSERT_TRUE(ds.AllocateRecords(3, 4, messages));
  ASSERT_TRUE(LoadSpectrumFile(ds, LoadRequest{file}, messages));

  struct Case {
    const char* name;
    int colorSet;
    bool log;
    bool forceMinTo0;
    QSize size;
  };
  const Case cases[] = {
      {"the default picture", 8, false, true, QSize(1600, 1000)},
      {"log10, colour set 3", 3, true, true, QSize(800, 500)},
      {"without force min., odd size", 5, false, false, QSize(641, 397)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapPictureOptions options{{c.colorSet, c.log, c.forceMinTo0}, c.size};
    const std::string out = dir_.File("decades.png");
    RenderMapPicture(ds, options, out);

    MapPictureChart reference(ds, options);
    const QImage drawn = reference.Chart().toPixmap(c.size.width(), c.size.height()).toImage();
    const QImage written(QString::fromStdString(out));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(FirstDifference(written.convertToFormat(QImage::Format_RGB32),
                              drawn.convertToFormat(QImage::Format_RGB32)),
              "");
    // The batch's way: the cells written into the frame the chart drew without them.
    const MapPictureFrame frame(ds.NSets, ds.NHts, options);
    EXPECT_EQ(FirstDifference(frame.Draw(ds, options.display).convertToFormat(QImage::Format_RGB32),
                              drawn.convertToFormat(QImage::Format_RGB32)),
              "")
        << "through the frame";
  }
}

// The picture file shows every record in its own band as the window does: record 1 at the
// bottom, record NRec at the top, none covered by its neighbour.
TEST_F(MapPictureTest, PngShowsEveryRecordInItsOwnBand) {
  struct Case {
    const char* name;
    int nsets, nhts;
    QSize size;
  };
  const Case cases[] = {
      {"5 x 4 at the default size", 5, 4, QSize(1600, 1000)},
      {"15 x 15 at an odd size", 15, 15, QSize(641, 397)},
      {"30 x 30", 30, 30, QSize(900, 1200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int nrec = c.nsets * c.nhts;
    const std::string file = WriteSpectrum(dir_, "own.tl", OwnValuePerRecord(nrec));
    RecordedMessages messages;
    SpectrumDataSet ds;
    ASSERT_TRUE(ds.AllocateRecords(c.nsets, c.nhts, messages));
    ASSERT_TRUE(LoadSpectrumFile(ds, LoadRequest{file}, messages));
    MapPictureOptions options;
    options.size = c.size;
    const std::string out = dir_.File("own.png");
    RenderMapPicture(ds, options, out);
    const QImage written(QString::fromStdString(out));
    ASSERT_FALSE(written.isNull());

    MapPictureChart reference(ds, options);
    const MapCellColors colors(ds, PaletteOf(options.display.colorSet), options.display);
    const QRect area = reference.Chart().axisRect()->rect().translated(0, -1);
    // A column clear of the tick marks that reach into the plot from below.
    int x = area.center().x();
    const auto clear = [&](int column) {
      for (int y = area.bottom() - 8; y <= area.bottom(); ++y)
        if (written.pixelColor(column, y) != colors.At(1, 0)) return false;
      return true;
    };
    while (x < area.right() && !clear(x)) ++x;
    ExpectEveryRecordInItsOwnBand(written, x, 0, area, colors);
  }
}

// The picture file shows every point in its own column as the window does: point 1 at the
// left, point 256 at the right, each around its own line, whenever there is a column for every
// point.
TEST_F(MapPictureTest, PngShowsEveryPointInItsOwnColumn) {
  const QSize sizes[] = {QSize(1600, 1000), QSize(641, 397), QSize(310, 240), QSize(1283, 500)};
  const std::string file = WriteSpectrum(dir_, "points.tl", OwnValuePerPoint(20));
  RecordedMessages messages;
  SpectrumDataSet ds;
  ASSERT_TRUE(ds.AllocateRecords(5, 4, messages));
  ASSERT_TRUE(LoadSpectrumFile(ds, LoadRequest{file}, messages));
  for (const QSize size : sizes) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    MapPictureOptions options;
    options.size = size;
    const std::string out = dir_.File("points.png");
    RenderMapPicture(ds, options, out);
    const QImage written(QString::fromStdString(out));
    ASSERT_FALSE(written.isNull());

    MapPictureChart reference(ds, options);
    TMainChart& chart = reference.Chart();
    const MapPlottable& map = *chart.Map();
    const MapCellColors colors(ds, PaletteOf(options.display.colorSet), options.display);
    const QRect area = chart.axisRect()->rect().translated(0, -1);
    ASSERT_GE(area.width(), MapPlottable::kPoints);
    // A line clear of the tick marks that reach into the plot from the left.
    int y = area.center().y();
    std::optional<MapCell> cell;
    const auto clear = [&](int line) {
      cell = map.CellAt(QPointF(area.left() + 0.5, line + 0.5));
      for (int x = area.left(); x < area.left() + 8; ++x)
        if (!cell || written.pixelColor(x, line) != colors.At(cell->row, 0)) return false;
      return true;
    };
    while (y > area.top() && !clear(y)) --y;
    ASSERT_TRUE(cell.has_value());
    ExpectEveryPointInItsOwnColumn(written, y, cell->row, area, colors, [&](int k) {
      return static_cast<int>(
          std::floor(chart.xAxis->coordToPixel(CellX(MapCoordinatesFor(ds.NHts), k + 1))));
    });
  }
}

TEST_F(MapPictureTest, SvgAndPdfAreWritten) {
  for (const char* name : {"map.svg", "map.PDF"}) {
    SCOPED_TRACE(name);
    const std::string out = dir_.File(name);
    RenderMapPicture(ds_, MapPictureOptions{}, out);
    const std::string bytes = ReadText(out);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_TRUE(bytes.rfind(std::strcmp(name, "map.svg") == 0 ? "<?xml" : "%PDF-", 0) == 0)
        << bytes.substr(0, 16);
  }
}

TEST_F(MapPictureTest, AnUnwritableFileIsAFailureNamingIt) {
  const std::string out = dir_.File("no/such/folder/map.png");
  try {
    RenderMapPicture(ds_, MapPictureOptions{}, out);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("map.png"), std::string::npos) << e.what();
  }
}

TEST(MapPictureFullDisk, AFullDiskIsAFailureWithTheSystemsReasonAndKeepsTheOldPicture) {
  TempDir dir;
  const std::string file = WriteSpectrum(
      dir, "map.tl", SpectrumFileContent::Of(4, [](int r, int p) { return static_cast<float>(r + p); }));
  RecordedMessages messages;
  SpectrumDataSet ds;
  ASSERT_TRUE(ds.AllocateRecords(2, 2, messages));
  ASSERT_TRUE(LoadSpectrumFile(ds, LoadRequest{file}, messages));
  test_support::FullDisk disk;
  SCOPED_TRACE(disk.How());
  WriteText(disk / "old.pdf", "old picture");
  disk.Fill();
  for (const char* name : {"old.pdf", "new.png", "new.svg"}) {
    SCOPED_TRACE(name);
    try {
      RenderMapPicture(ds, MapPictureOptions{}, (disk / name).string());
      ADD_FAILURE() << "no failure";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), disk.Error()) << e.what();
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadText(disk / "old.pdf"), "old picture");
    EXPECT_EQ(disk.Entries(), std::set<std::string>{"old.pdf"});
  }
}

TEST_F(MapPictureTest, DevicesFifosAndTheLoadedFileAreRefusedAndLeftAsTheyAre) {
  // A picture name that leads to the device that is always full: the link and the device stay.
  fs::create_symlink("/dev/full", dir_.File("full.png"));
  test_support::MakeFifo(dir_.File("fifo.pdf"));
  fs::create_symlink(ds_.FileName, dir_.File("link.svg"));
  fs::create_hard_link(ds_.FileName, dir_.File("hard.pdf"));
  const std::vector<std::uint8_t> spectrum = ReadBytes(ds_.FileName);
  const std::set<std::string> before = test_support::FolderEntries(dir_.path());
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"full.png", "it is a device, not a regular file; nothing written."},
      {"fifo.pdf", "it is a FIFO (named pipe), not a regular file; nothing written."},
      {"link.svg", "it is the same file as the input"},
      {"hard.pdf", "it is the same file as the input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      RenderMapPicture(ds_, MapPictureOptions{}, dir_.File(c.name));
      ADD_FAILURE() << "not refused";
    } catch (const OutputRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_symlink(dir_.File("full.png")));
  EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
  EXPECT_EQ(fs::status(dir_.File("fifo.pdf")).type(), fs::file_type::fifo);
  EXPECT_TRUE(ReadBytes(ds_.FileName) == spectrum);
  EXPECT_EQ(test_support::FolderEntries(dir_.path()), before);
}

TEST_F(MapPictureTest, ANameThatIsNotUtf8IsWrittenExactlyAsGiven) {
  const std::string name = "lat\xe9n1.png";
  RenderMapPicture(ds_, MapPictureOptions{}, dir_.File(name));
  EXPECT_EQ(test_support::FolderEntries(dir_.path()), (std::set<std::string>{"map.tl", name}));
}

}  // namespace
}  // namespace orrimap::gui_test
