// Failed loads: what the user sees, the state left behind, the file name, and the system's own
// failures. The file is closed on every path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <system_error>

#include "data/load_messages.h"
#include "data/spectrum_reader.h"
#include "spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::Allocate;
using testing::Bits;
using testing::LoadEvents;
using testing::Msg;
using testing::RecInFileShown;
using testing::SpectrumFileContent;
using testing::TempDir;

// A data set that loaded a file of 9 records (values 2.0 and one 4.0), then was allocated anew for 2 x 2
// records, as Load/Disp does before every load.
struct AfterEarlierLoad {
  TempDir dir;
  SpectrumDataSet ds;
  std::string earlierFile;

  AfterEarlierLoad() {
    SpectrumFileContent content = SpectrumFileContent::Filled(9, Bits(2.0f));
    content.At(9, 1) = Bits(4.0f);
    earlierFile = testing::WriteSpectrum(dir, "earlier.dat", content);
    Allocate(ds, 3, 3);
    LoadEvents events;
    if (!testing::Load(ds, earlierFile, events)) throw std::runtime_error("earlier load");
    Allocate(ds, 2, 2);
  }
};

TEST(SpectrumReaderFailures, StateLeftByEachFailure) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> makeFile;  // returns the name to load
    std::vector<std::string> events;
    int recInFile;         // 9: unchanged from the earlier load
    bool fileFound;        // false: the name was no file, nothing was opened
    float minVal, maxVal;  // 2.0 and 4.0: unchanged
  };
  auto fourRecords = [](const TempDir& d, std::uint32_t bits) {
    return testing::WriteSpectrum(d, "f.dat", SpectrumFileContent::Filled(4, bits));
  };
  const Case cases[] = {
      // The records were just allocated anew: whatever the earlier name described is gone, so the
      // name is emptied.
      {"no such file",
       [](const TempDir& d) { return d.File("missing.dat"); },
       {Msg(load_messages::kNoFile)},
       9,
       false,
       2.0f,
       4.0f},
      {"unexpected size",
       [](const TempDir& d) { return testing::WriteZeros(d, "f.dat", 5 * 1024 + 3); },
       {RecInFileShown(5), Msg(load_messages::kUnexpectedSize)},
       5,
       true,
       2.0f,
       4.0f},
      {"too few records",
       [](const TempDir& d) { return testing::WriteZeros(d, "f.dat", 3 * 1024 + 128); },
       {RecInFileShown(3), Msg(load_messages::RecordCount(4, 3))},
       3,
       true,
       2.0f,
       4.0f},
      {"file too large",
       [](const TempDir& d) { return testing::WriteZeros(d, "f.dat", 65536ull * 1024); },
       {Msg(load_messages::FileTooLarge(65536))},
       9,
       true,
       2.0f,
       4.0f},
      // MinVal and MaxVal hold the extremes of the values before the NaN.
      {"NaN after values",
       [](const TempDir& d) {
         SpectrumFileContent content = SpectrumFileContent::Filled(4, Bits(50.0f));
         content.At(1, 1) = Bits(8.0f);
         content.At(1, 2) = Bits(-3.0f);
         content.At(1, 3) = testing::kQuietNaNBits;
         content.At(1, 4) = Bits(-100.0f);  // after the NaN: never examined, never warned about
         return testing::WriteSpectrum(d, "f.dat", content);
       },
       {RecInFileShown(4), Msg(load_messages::NegativeValue(1, 2, -3.0f)), Msg(load_messages::kConvertError)},
       4,
       true,
       -3.0f,
       8.0f},
      {"NaN first",
       [&](const TempDir& d) { return fourRecords(d, testing::kQuietNaNBits); },
       {RecInFileShown(4), Msg(load_messages::kConvertError)},
       4,
       true,
       1.0e38f,
       -1.0e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AfterEarlierLoad s;
    const std::string name = c.makeFile(s.dir);
    LoadEvents events;
    const LoadResult result = testing::LoadWithResult(s.ds, name, events);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.fileFound, c.fileFound);
    EXPECT_EQ(events.events, c.events);  // no min/max shown on any of these paths
    EXPECT_TRUE(s.ds.FileName.empty());
    EXPECT_FALSE(s.ds.IsLoaded());
    EXPECT_EQ(s.ds.RecInFile, c.recInFile);
    EXPECT_EQ(s.ds.MinVal, c.minVal);
    EXPECT_EQ(s.ds.MaxVal, c.maxVal);
    EXPECT_EQ(s.ds.SecondMinVal, 4.0f);  // unchanged
    EXPECT_EQ(s.ds.NRec, 4);
    EXPECT_TRUE(s.ds.HoldsRecords());
    EXPECT_EQ(testing::DescriptorsOpenOn(name), 0);
  }
}

TEST(SpectrumReaderFailures, NamesThatAreNoFile) {
  TempDir dir;
  const std::string file =
      testing::WriteSpectrum(dir, "f.dat", SpectrumFileContent::Filled(1, testing::kOneBits));
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_directory_symlink(dir.path() / "folder", dir.path() / "folder-link");
  std::filesystem::create_symlink(dir.path() / "gone.dat", dir.path() / "dangling-link");
  struct Case {
    const char* name;
    std::string fileName;
  };
  const Case cases[] = {
      {"empty name field", ""},
      {"missing file", dir.File("missing.dat")},
      {"a directory", (dir.path() / "folder").string()},
      {"a link to a directory", (dir.path() / "folder-link").string()},
      {"a dangling link", (dir.path() / "dangling-link").string()},
      {"a file used as a folder", file + "/x.dat"},
      {"a file named with a trailing slash", file + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumDataSet ds;
    Allocate(ds, 1, 1);
    LoadEvents events;
    EXPECT_FALSE(testing::Load(ds, c.fileName, events));
    EXPECT_EQ(events.events, std::vector<std::string>{Msg("Error:\r\nThe file does not exist.")});
    EXPECT_EQ(ds.RecInFile, 0);
  }
}

// Restores the current directory on the way out.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(SpectrumReaderFailures, FileNameIsTheFullPathAsTyped) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  const std::string file =
      testing::WriteSpectrum(dir, "sub/f.dat", SpectrumFileContent::Filled(1, testing::kOneBits));
  std::filesystem::create_symlink(file, dir.path() / "link.dat");
  struct Case {
    const char* name;
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {"relative name", "sub/f.dat", file},
      {"relative name with dot-dot", "./sub/../sub/f.dat", file},
      {"full name with dot-dot", dir.File("sub/../sub/f.dat"), file},
      // A link keeps the name the user gave it.
      {"link to the file", "link.dat", dir.File("link.dat")},
  };
  InDirectory in(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumDataSet ds;
    Allocate(ds, 1, 1);
    LoadEvents events;
    ASSERT_TRUE(testing::Load(ds, c.typed, events));
    EXPECT_EQ(ds.FileName, c.stored);
  }
}

// The file shrinks while it is open, between taking its size and reading the records, as another
// program writing it may do: the short read fails the load.
TEST(SpectrumReaderFailures, FileShrinkingDuringTheLoadGivesReadError) {
  struct Case {
    const char* name;
    bool header;
    std::uintmax_t shrinkTo;
  };
  const Case cases[] = {
      {"record 3 cut short", false, 2 * 1024 + 1000},
      {"last record short by one byte", true, 128 + 4 * 1024 - 1},
      {"record 3 missing", true, 2 * 1024 + 128},
      {"header block cut short", true, 100},
      {"emptied", false, 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        testing::WriteSpectrum(dir, "f.dat", SpectrumFileContent::Filled(4, testing::kOneBits, c.header));
    SpectrumDataSet ds;
    Allocate(ds, 2, 2);
    LoadEvents events;
    events.onRecInFile = [&] { std::filesystem::resize_file(file, c.shrinkTo); };
    EXPECT_FALSE(testing::Load(ds, file, events));
    EXPECT_EQ(events.events,
              (std::vector<std::string>{RecInFileShown(4), Msg("Error:\r\nFile read error.")}));
    EXPECT_EQ(ds.RecInFile, 4);
    EXPECT_TRUE(ds.FileName.empty());
    EXPECT_EQ(ds.MinVal, 0.0f);  // no statistics were taken
    EXPECT_EQ(testing::DescriptorsOpenOn(file), 0);
  }
}

// A file the system refuses to open for reading: a file without permissions, or for the
// superuser (whom permissions do not stop) a write-only kernel setting, if the system has one.
std::optional<std::string> FileThatCannotBeOpened(const TempDir& dir) {
  if (::geteuid() != 0) {
    const std::string file = testing::WriteZeros(dir, "locked.dat", 1024);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    return file;
  }
  const char* writeOnly = "/proc/sys/vm/compact_memory";
  struct stat st {};
  if (::stat(writeOnly, &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  int fd = ::open(writeOnly, O_RDONLY);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  return writeOnly;
}

TEST(SpectrumReaderFailures, OpenRefusedThrowsTheSystemsReasonNamingTheFile) {
  TempDir dir;
  std::optional<std::string> file = FileThatCannotBeOpened(dir);
  if (!file) GTEST_SKIP() << "no file here that the system refuses to open";
  AfterEarlierLoad s;
  LoadEvents events;
  try {
    testing::Load(s.ds, *file, events);
    FAIL() << "no exception";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::permission_denied);
    EXPECT_NE(std::string(e.what()).find(*file), std::string::npos) << e.what();
  }
  EXPECT_TRUE(events.events.empty());  // no message of the load's own
  EXPECT_EQ(s.ds.RecInFile, 9);        // the size was never known
  EXPECT_TRUE(s.ds.FileName.empty());
}

// The read itself fails: while the load holds the file open, its descriptor is made to refer to
// a directory, which the system refuses to read (EISDIR).
TEST(SpectrumReaderFailures, ReadFailureThrowsTheSystemsReasonAndClosesTheFile) {
  for (bool header : {false, true}) {
    SCOPED_TRACE(header ? "header block" : "no header block");
    AfterEarlierLoad s;
    const std::string file =
        testing::WriteSpectrum(s.dir, "f.dat", SpectrumFileContent::Filled(6, testing::kOneBits, header));
    LoadEvents events;
    events.onRecInFile = [&] {
      const int fd = testing::DescriptorOn(file);
      ASSERT_GE(fd, 0);
      const int folder = ::open(s.dir.path().c_str(), O_RDONLY | O_DIRECTORY);
      ASSERT_GE(folder, 0);
      ::dup2(folder, fd);
      ::close(folder);
    };
    try {
      testing::Load(s.ds, file, events);
      FAIL() << "no exception";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code(), std::errc::is_a_directory);
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_EQ(events.events, std::vector<std::string>{RecInFileShown(6)});
    EXPECT_EQ(s.ds.RecInFile, 6);  // known before the read failed
    EXPECT_TRUE(s.ds.FileName.empty());
    // The descriptor, now on the directory, was closed as well.
    EXPECT_EQ(testing::DescriptorsOpenOn(s.dir.path().string()), 0);
  }
}

TEST(SpectrumReaderFailures, FileClosedAfterSuccess) {
  TempDir dir;
  SpectrumFileContent content = SpectrumFileContent::Filled(2, testing::kOneBits);
  content.At(1, 9) = content.At(2, 4) = testing::kMinusTwoHalfBits;
  const std::string file = testing::WriteSpectrum(dir, "f.dat", content);
  SpectrumDataSet ds;
  Allocate(ds, 1, 2);
  int openDuringWarnings = -1;
  // Warnings wait for the user: the file is already closed while they are shown.
  struct Watch : LoadEvents {
    std::string file;
    int* open = nullptr;
    void ShowMessage(const std::string& text) override {
      *open = testing::DescriptorsOpenOn(file);
      LoadEvents::ShowMessage(text);
    }
  } watch;
  watch.file = file;
  watch.open = &openDuringWarnings;
  ASSERT_TRUE(testing::Load(ds, file, watch));
  EXPECT_EQ(watch.events.size(), 4u);  // count, two warnings, min and max
  EXPECT_EQ(openDuringWarnings, 0);
  EXPECT_EQ(testing::DescriptorsOpenOn(file), 0);
}

TEST(SpectrumReaderFailures, LoadWithoutAllocatedRecordsIsAProgrammingError) {
  TempDir dir;
  const std::string file =
      testing::WriteSpectrum(dir, "f.dat", SpectrumFileContent::Filled(1, testing::kOneBits));
  SpectrumDataSet ds;
  LoadEvents events;
  EXPECT_THROW(testing::Load(ds, file, events), std::logic_error);
  Allocate(ds, 1, 1);
  ds.ReleaseRecords();
  EXPECT_THROW(testing::Load(ds, file, events), std::logic_error);
  EXPECT_TRUE(events.events.empty());
}

}  // namespace
}  // namespace orrimap
