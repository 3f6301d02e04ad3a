// The file's layout: size checks, the header block, the records read and the count shown.
#include <gtest/gtest.h>

#include "data/load_messages.h"
#include "data/spectrum_file.h"
#include "data/spectrum_reader.h"
#include "spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::Allocate;
using testing::LoadEvents;
using testing::Msg;
using testing::RecInFileShown;
using testing::SpectrumFileContent;
using testing::TempDir;

TEST(SpectrumReaderLayout, FileSizeDecidesHeaderAndRecordCount) {
  // Two records requested (1 data set x 2 heights).
  struct Case {
    const char* name;
    std::uintmax_t size;
    int recInFile;
    std::string message;  // empty: loads
  };
  const std::string unexpected = load_messages::kUnexpectedSize;
  const Case cases[] = {
      {"empty file", 0, 0, load_messages::RecordCount(2, 0)},
      {"header block only", 128, 0, load_messages::RecordCount(2, 0)},
      {"1000 bytes", 1000, 0, unexpected},
      {"one record", 1024, 1, load_messages::RecordCount(2, 1)},
      {"one record and header", 1024 + 128, 1, load_messages::RecordCount(2, 1)},
      {"2 x 1024 + 1", 2 * 1024 + 1, 2, unexpected},
      {"2 x 1024 + 127", 2 * 1024 + 127, 2, unexpected},
      {"2 x 1024 + 128", 2 * 1024 + 128, 2, ""},
      {"2 x 1024 + 129", 2 * 1024 + 129, 2, unexpected},
      {"2 x 1024 + 1023", 2 * 1024 + 1023, 2, unexpected},
      {"2 x 1024", 2 * 1024, 2, ""},
      {"7 x 1024 + 127", 7 * 1024 + 127, 7, unexpected},
      {"7 x 1024", 7 * 1024, 7, ""},
      {"7 x 1024 + 128", 7 * 1024 + 128, 7, ""},
      {"7 x 1024 + 129", 7 * 1024 + 129, 7, unexpected},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = testing::WriteZeros(dir, "f.dat", c.size);
    SpectrumDataSet ds;
    Allocate(ds, 1, 2);
    LoadEvents events;
    const bool loaded = testing::Load(ds, file, events);
    EXPECT_EQ(ds.RecInFile, c.recInFile);
    // The size rule on its own (what following a file still being written asks) agrees.
    EXPECT_EQ(HoldsRecords(c.size, 2), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(loaded);
      EXPECT_EQ(events.events,
                (std::vector<std::string>{RecInFileShown(c.recInFile), "min=0.0000E+00 max=0.0000E+00"}));
    } else {
      EXPECT_FALSE(loaded);
      // The count is shown before the size is judged.
      EXPECT_EQ(events.events, (std::vector<std::string>{RecInFileShown(c.recInFile), Msg(c.message)}));
    }
  }
}

TEST(SpectrumReaderLayout, RecordCountMessageInFull) {
  EXPECT_EQ(load_messages::RecordCount(225, 100),
            "Error:\r\nRequested number of records exceeds file size.\r\n(must be NSets*NHts=225<=100)");
  TempDir dir;
  const std::string file = testing::WriteZeros(dir, "f.dat", 100 * 1024);
  SpectrumDataSet ds;
  Allocate(ds, 15, 15);
  LoadEvents events;
  EXPECT_FALSE(testing::Load(ds, file, events));
  EXPECT_EQ(events.events.back(),
            Msg("Error:\r\nRequested number of records exceeds file size.\r\n(must be NSets*NHts=225<=100)"));
}

// Record r point p holds r * 1000 + p; anything read from the wrong offset shows as a wrong value
// (or, for the header block filled with NaN patterns, as a failed load).
SpectrumFileContent Numbered(int records, bool header) {
  SpectrumFileContent content;
  content.header = header;
  for (int r = 1; r <= records; ++r)
    for (int p = 1; p <= kPointsPerRecord; ++p) content.words.push_back(testing::Bits(r * 1000.0f + p));
  return content;
}

TEST(SpectrumReaderLayout, RecordsStartAfterTheHeaderBlockWhenPresent) {
  struct Case {
    const char* name;
    bool header;
    int recordsInFile;
  };
  const Case cases[] = {
      {"exactly NRec records, no header: record 1 at offset 0", false, 6},
      {"exactly NRec records and header: record 1 at offset 128", true, 6},
      {"longer file, no header", false, 11},
      {"longer file with header", true, 11},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFileContent content = Numbered(c.recordsInFile, c.header);
    // Records beyond NRec are never read: a NaN there does not matter.
    if (c.recordsInFile > 6) content.At(7, 1) = testing::kQuietNaNBits;
    const std::string file = testing::WriteSpectrum(dir, "f.dat", content);
    SpectrumDataSet ds;
    Allocate(ds, 2, 3);
    LoadEvents events;
    ASSERT_TRUE(testing::Load(ds, file, events));
    EXPECT_EQ(ds.RecInFile, c.recordsInFile);  // the file's full count
    EXPECT_EQ(events.events.front(), RecInFileShown(c.recordsInFile));
    for (int r = 1; r <= 6; ++r)
      for (int p = 1; p <= kPointsPerRecord; ++p) ASSERT_EQ(ds.Value(r, p), r * 1000.0f + p) << r << "," << p;
    EXPECT_EQ(ds.MinVal, 1001.0f);
    EXPECT_EQ(ds.MaxVal, 6256.0f);
    EXPECT_EQ(ds.SecondMinVal, 1002.0f);
  }
}

// 65535 units still fit the 16-bit count; 65536 would wrap to 0, so such a file is refused
// before its count is stored or shown. The files are sparse: nothing is written but their size.
TEST(SpectrumReaderLayout, FileOf65536RecordsIsRefusedWithoutWrappingTheCount) {
  struct Case {
    const char* name;
    std::uintmax_t size;
    bool loads;
  };
  const Case cases[] = {
      {"65535 records and header", 65535ull * 1024 + 128, true},
      {"65536 records", 65536ull * 1024, false},
      {"65536 records and an odd tail", 65536ull * 1024 + 5, false},
      {"65537 records", 65537ull * 1024, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = testing::WriteZeros(dir, "big.dat", c.size);
    SpectrumDataSet ds;
    ds.RecInFile = 42;  // from an earlier load
    Allocate(ds, 2, 2);
    LoadEvents events;
    const bool loaded = testing::Load(ds, file, events);
    EXPECT_EQ(loaded, c.loads);
    if (c.loads) {
      EXPECT_EQ(ds.RecInFile, 65535);
      EXPECT_EQ(events.events.front(), RecInFileShown(65535));
    } else {
      EXPECT_EQ(ds.RecInFile, 42);
      const std::uintmax_t units = c.size / 1024;
      EXPECT_EQ(events.events, std::vector<std::string>{Msg(load_messages::FileTooLarge(units))});
      EXPECT_TRUE(ds.FileName.empty());
    }
  }
  EXPECT_EQ(
      load_messages::FileTooLarge(65536),
      "Error:\r\nThe file is too large.\r\n(65536 records of 1024 bytes; at most 65535 can be counted)");
}

}  // namespace
}  // namespace orrimap
