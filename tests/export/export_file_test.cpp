/*
 * Runs the whole export against real files: what is written, when the user is asked, and what is
 * left behind when it fails. The fixture gives each test a small data set, options that choose its
 * second set and a folder of its own; a test changes the options or prepares the target, calls
 * ExportAscii, then looks at the outcome, the questions recorded and the folder. The failures come
 * from the system itself: missing folders, devices, a full disk, lost rights and a file size
 * limit. A failed export must leave an old file as it was and no new or temporary file beside it.
 */
#include "export/export_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "base/safe_file.h"
#include "export/ascii_layout.h"
#include "export/export_messages.h"
#include "export/export_test_support.h"
#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_targets.h"

namespace orrimap {
namespace {

namespace fs = std::filesystem;
using export_test::Fill;
using export_test::StringSink;
using export_test::Tagged;
using test_support::FolderEntries;
using test_support::FullDisk;
using test_support::ReadText;
using test_support::WriteText;

// The descriptor that reads the folder is counted as well, so the number by itself means little;
// two counts taken the same way can be compared.
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Record r holds r at points 2 to 255, r + 0.5 at point 1 and 100 r at point 256: a field out of
// place, from another record, or not less the minimum shows.
float MarkedEnds(int r, int p) {
  const float value = static_cast<float>(r);
  return p == 1 ? value + 0.5f : p == 256 ? 100.0f * value : value;
}

// Set 2 of 3 sets of 2 heights of MarkedEnds (records 3 and 4) as the export writes it, raw with
// force min. to 0: each value less the minimum, 1. Fields of 15 characters, lines end in CR LF.
// "Row": a line per record, points 1 to 256.
const std::string kRowFile = "  2.50000E+0000" + Repeated("  2.00000E+0000", 254) + "  2.99000E+0002\r\n" +
                             "  3.50000E+0000" + Repeated("  3.00000E+0000", 254) + "  3.99000E+0002\r\n";
// "Column": a line per point, records 3 and 4.
const std::string kColumnFile = "  2.50000E+0000  3.50000E+0000\r\n" +
                                Repeated("  2.00000E+0000  3.00000E+0000\r\n", 254) +
                                "  2.99000E+0002  3.99000E+0002\r\n";

class ExportAsciiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The smallest of the 6 records is 1, at points 2 to 255 of record 1. That lies outside set 2,
    // so the expected texts also show that the minimum is the whole data set's and not the
    // exported range's.
    Fill(ds_, 3, 2, MarkedEnds);
    options_.SaveFileName = (dir_ / "run1.ASC").string();
    options_.Region = TSaveRegion::srOneSet;
    options_.SetNo = 2;
    // ForceMinTo0 keeps its default here; the expected texts, each value less 1, rely on that
    // being on.
    options_.Normalized = false;
  }

  // The text the export should write for the current options.
  std::string Expected() const { return options_.ByRow ? kRowFile : kColumnFile; }

  test_support::TempDir dir_{"orrimap-export"};
  SpectrumDataSet ds_;
  TSaveOptions options_;
  // Answers Yes unless a test calls SetAnswer, so a question asked by mistake does not stop the
  // export; tests that expect none check that the list is empty.
  RecordedMessages messages_{true};
};

TEST_F(ExportAsciiTest, WritesANewFileWithoutAsking) {
  for (bool byRow : {true, false}) {
    SCOPED_TRACE(byRow ? "Row" : "Column");
    options_.ByRow = byRow;
    // Each arrangement gets a name of its own, otherwise the second would meet the first one's
    // file and ask.
    options_.SaveFileName = (dir_ / (byRow ? "row.ASC" : "column.ASC")).string();
    EXPECT_EQ(ExportAscii(ds_, options_, messages_), ExportOutcome::Written);
    EXPECT_EQ(ReadText(options_.SaveFileName), Expected());
  }
  EXPECT_TRUE(messages_.questions.empty());
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(fs::file_size(dir_ / "column.ASC"), 256u * (2 * 15 + 2));
}

TEST_F(ExportAsciiTest, NothingLoadedWritesNothing) {
  SpectrumDataSet empty;
  // Caught by hand because the text matters too; EXPECT_THROW looks at the type alone.
  try {
    ExportAscii(empty, options_, messages_);
    FAIL() << "no error";
  } catch (const ExportError& e) {
    EXPECT_STREQ(e.what(), export_messages::kNothingLoaded);
  }
  EXPECT_THROW(ExportAsciiToStdout(empty, options_), ExportError);
  EXPECT_FALSE(fs::exists(options_.SaveFileName));
  EXPECT_TRUE(messages_.questions.empty());
}

TEST_F(ExportAsciiTest, AnsweringNoLeavesTheFileByteForByte) {
  // The control character and the byte FF would show if the file were read and written back as
  // text in some encoding.
  const std::string old = "old content\r\n\x01\xff";
  WriteText(options_.SaveFileName, old);
  messages_.SetAnswer(false);
  EXPECT_EQ(ExportAscii(ds_, options_, messages_), ExportOutcome::Declined);
  ASSERT_EQ(messages_.questions.size(), 1u);
  EXPECT_EQ(messages_.questions[0], "The file already exists.\r\nOverwrite?");
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(ReadText(options_.SaveFileName), old);
}

TEST_F(ExportAsciiTest, AnsweringYesReplacesTheFileAndTwoRunsAgree) {
  // Longer than the export in either arrangement (7684 bytes by row, 8192 by column), so a tail of
  // the old content would show if the file were overwritten in place without being cut.
  WriteText(options_.SaveFileName, std::string(100000, 'x'));
  EXPECT_EQ(ExportAscii(ds_, options_, messages_), ExportOutcome::Written);
  std::string first = ReadText(options_.SaveFileName);
  // The file of the first run is now the one in the way, hence the second question.
  EXPECT_EQ(ExportAscii(ds_, options_, messages_), ExportOutcome::Written);
  EXPECT_EQ(ReadText(options_.SaveFileName), first);
  EXPECT_EQ(first, Expected());
  EXPECT_EQ(messages_.questions.size(), 2u);
}

// Normalizing by a zero divisor used to create (and so empty) the file before failing.
TEST_F(ExportAsciiTest, ZeroDivisorFailsBeforeTheFileIsCreatedOrEmptied) {
  struct Case {
    const char* name;
    float value;
    bool force;
  };
  // With force min the divisor is 3 - 3 = 0; without it the divisor is the maximum itself, 0.
  const Case cases[] = {{"all values equal, force min", 3.0f, true},
                        {"max 0 without force min", 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(ds_, 2, 2, [&](int, int) { return c.value; });
    options_.Normalized = true;
    options_.ForceMinTo0 = c.force;
    options_.Region = TSaveRegion::srAllData;
    const std::string existing = (dir_ / "existing.ASC").string();
    WriteText(existing, "keep me");
    // The same failure is tried on a file that must keep its text and on a name that must not come
    // into being.
    for (const std::string& name : {existing, (dir_ / "new.ASC").string()}) {
      options_.SaveFileName = name;
      try {
        ExportAscii(ds_, options_, messages_);
        ADD_FAILURE() << "no error";
      } catch (const ExportError& e) {
        EXPECT_STREQ(e.what(), export_messages::kZeroDivisor);
      }
    }
    EXPECT_EQ(ReadText(existing), "keep me");
    EXPECT_FALSE(fs::exists(dir_ / "new.ASC"));
    EXPECT_THROW(ExportAsciiToStdout(ds_, options_), ExportError);
  }
}

TEST_F(ExportAsciiTest, RangeBeyondTheDataSetCreatesNoFile) {
  // Set 16 of 2 heights would be records 31 and 32, and there are 6.
  options_.SetNo = 16;
  EXPECT_THROW(ExportAscii(ds_, options_, messages_), std::out_of_range);
  EXPECT_FALSE(fs::exists(options_.SaveFileName));
}

TEST_F(ExportAsciiTest, FailuresCarryTheSystemReasonAndTheName) {
  fs::create_directory(dir_ / "folder.ASC");
  struct Case {
    const char* name;
    std::string path;
    std::errc error;
  };
  const Case cases[] = {
      {"missing folder", (dir_ / "missing" / "run1.ASC").string(), std::errc::no_such_file_or_directory},
      {"a folder's name", (dir_ / "folder.ASC").string(), std::errc::is_a_directory},
      {"empty name", "", std::errc::no_such_file_or_directory},
  };
  const int before = OpenDescriptors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options_.SaveFileName = c.path;
    try {
      ExportAscii(ds_, options_, messages_);
      ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
      // The code is compared with a portable condition, so it matches by meaning and not by
      // category or number.
      EXPECT_EQ(e.code(), c.error) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"" + c.path + "\""), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(OpenDescriptors(), before) << "a failing export left a file open";
  // The folder is refused before the question: it is no file to overwrite.
  EXPECT_TRUE(messages_.questions.empty());
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // Comparing the whole listing also catches a temporary file left under a name the test does not
  // know.
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"folder.ASC"});
}

TEST_F(ExportAsciiTest, DevicesFifosAndTheLoadedFileAreRefusedBeforeTheQuestion) {
  WriteText(dir_ / "run1.tl", "the spectrum file");
  // The loaded file is known to the export by this name alone; the values themselves come from
  // Fill.
  ds_.FileName = (dir_ / "run1.tl").string();
  fs::create_symlink("/dev/full", dir_ / "full.ASC");
  // Opening a FIFO for writing normally waits for a reader. There is none here, so an export that
  // opened before checking would hang instead of failing.
  test_support::MakeFifo(dir_ / "fifo.ASC");
  // A second name for the same file: comparing paths would not find it, only comparing the files
  // themselves.
  fs::create_hard_link(dir_ / "run1.tl", dir_ / "hard.ASC");
  const std::set<std::string> before = FolderEntries(dir_.path());
  struct Case {
    const char* name;
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {"the full device", "/dev/full", "it is a device"},
      {"a link to the full device", dir_ / "full.ASC", "it is a device"},
      {"a FIFO with no reader", dir_ / "fifo.ASC", "it is a FIFO"},
      {"the loaded file", dir_ / "run1.tl", "the same file as the input"},
      {"a hard link to the loaded file", dir_ / "hard.ASC", "the same file as the input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options_.SaveFileName = c.path.string();
    try {
      ExportAscii(ds_, options_, messages_);
      ADD_FAILURE() << "not refused";
    } catch (const OutputRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"" + c.path.string() + "\""), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(messages_.questions.empty());
  EXPECT_EQ(ReadText(dir_ / "run1.tl"), "the spectrum file");
  EXPECT_EQ(FolderEntries(dir_.path()), before);
}

TEST(ExportAsciiFullDisk, YesToReplacingThenAFullDiskKeepsTheOldFile) {
  SpectrumDataSet ds;
  Fill(ds, 15, 15, Tagged);
  FullDisk disk;
  SCOPED_TRACE(disk.How());
  const std::string old = "old export\r\n";
  // The old file has to be written while there is still room; only then is the disk filled.
  WriteText(disk / "old.ASC", old);
  disk.Fill();
  TSaveOptions options;
  options.Region = TSaveRegion::srAllData;
  RecordedMessages messages(true);
  for (const char* name : {"old.ASC", "new.ASC"}) {
    SCOPED_TRACE(name);
    options.SaveFileName = (disk / name).string();
    try {
      ExportAscii(ds, options, messages);
      ADD_FAILURE() << "no failure";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), disk.Error()) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"" + options.SaveFileName + "\""), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(ReadText(disk / "old.ASC"), old);
    EXPECT_EQ(disk.Entries(), std::set<std::string>{"old.ASC"});
  }
  EXPECT_EQ(messages.questions.size(), 1u);  // answered Yes for the old file
}

// Takes away the right to write a file: its mode for an ordinary user; for root, who
// ignores modes, the immutable attribute. False when neither can be done here.
bool MakeUnwritable(const fs::path& path, bool unwritable) {
  if (::geteuid() != 0) {
    // This sets the whole mode and does not just add or take a bit: 0400 on the way in and 0600 on
    // the way back, whatever the file had before.
    fs::permissions(path,
                    unwritable ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    return true;
  }
  // Open for reading is enough for the ioctl, and the only way in when the flag is to be cleared:
  // an immutable file cannot be opened for writing.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // Only the one bit changes and the file's other attributes go back as they were read. If reading
  // them failed, the && below skips the write.
  flags = unwritable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

TEST_F(ExportAsciiTest, NoRightToWriteKeepsTheFile) {
  WriteText(options_.SaveFileName, "read only");
  if (!MakeUnwritable(options_.SaveFileName, true))
    GTEST_SKIP() << "cannot take the right to write away here";
  std::error_code code;
  try {
    ExportAscii(ds_, options_, messages_);
  } catch (const std::system_error& e) {
    code = e.code();
  }
  // Before the checks, because an immutable file cannot be deleted either and the temporary folder
  // could not be cleared away.
  MakeUnwritable(options_.SaveFileName, false);
  // A mode without the write bit gives permission_denied, the immutable attribute
  // operation_not_permitted. Had nothing been thrown, the code would still be empty and this would
  // fail.
  EXPECT_TRUE(code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
      << code.message();
  EXPECT_EQ(ReadText(options_.SaveFileName), "read only");
}

// A file size limit makes write(2) fail part way, as a full disk does: nothing of the text is
// left, not even a temporary file.
TEST_F(ExportAsciiTest, WriteFailurePartWayLeavesNoFile) {
  Fill(ds_, 50, 18, Tagged);
  options_.Region = TSaveRegion::srAllData;
  const rlim_t bytes = 900 * 3842;  // 900 lines of 256 fields and CR LF
  // 2109497 bytes of the 3457800: 549 whole lines of 3842 and 239 bytes more, so the limit cuts a
  // line in two.
  const rlim_t limit = 2 * 1024 * 1024 + 12345;
  ASSERT_GT(bytes, limit);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
  // write returns EFBIG instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down. An ordinary process could not raise a lowered hard limit again.
  small.rlim_cur = limit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int before = OpenDescriptors();
  std::error_code code;
  try {
    ExportAscii(ds_, options_, messages_);
  } catch (const std::system_error& e) {
    code = e.code();
  }
  // Just counted here and compared further down: the limit holds for the whole process, so it and
  // the signal handler are put back before a check can print or return.
  const int after = OpenDescriptors();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, std::errc::file_too_large);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(FolderEntries(dir_.path()).empty());
}

TEST_F(ExportAsciiTest, StdoutGetsTheSameBytesWithoutAQuestion) {
  for (bool byRow : {true, false}) {
    SCOPED_TRACE(byRow ? "Row" : "Column");
    options_.ByRow = byRow;
    const fs::path captured = dir_ / "stdout.txt";
    // Text still in the buffer would otherwise come out after the switch and land in the captured
    // file.
    std::fflush(stdout);
    // Keeps the real standard output open under another number, to be put back after the export.
    int saved = ::dup(STDOUT_FILENO);
    int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    // No exception may leave the loop here, or standard output would stay tied to the file for the
    // tests that follow.
    try {
      ExportAsciiToStdout(ds_, options_);
    } catch (...) {
      ADD_FAILURE() << "export to standard output failed";
    }
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The descriptor points elsewhere by now, so the texts agree only if the export passed on all
    // its bytes before it returned.
    EXPECT_EQ(ReadText(captured), Expected());
  }
  EXPECT_TRUE(messages_.questions.empty());
}

}  // namespace
}  // namespace orrimap
