// The one way a file is written: what is refused before anything is written, and what holds
// after every failure (the old bytes kept, no temporary file left, the system's reason given).
#include "base/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.h"
#include "tests/support/whole_files.h"
#include "tests/support/write_targets.h"

namespace orrimap {
namespace {

namespace fs = std::filesystem;
using test_support::FolderEntries;
using test_support::FullDisk;
using test_support::ReadText;
using test_support::TempDir;
using test_support::WriteText;

// The bytes go to the writer's descriptor, which is that of the temporary file, while the name
// given along with them is the target's, the one the caller knows.
void Write(SafeFileWriter& out, const std::string& text) {
  WriteAll(out.fd(), text.data(), text.size(), out.Target());
}

// Writes `text` to `target` through the writer and commits it.
void WriteSafely(const std::string& target, const std::string& text,
                 const std::vector<std::string>& inputs = {}) {
  // The writer lives inside this function, so when writing or committing throws, it is destroyed
  // before the caller sees the exception. The full disk test depends on this when it looks for
  // leftover files.
  SafeFileWriter out(target, inputs);
  Write(out, text);
  out.Commit();
}

// The mask drops the bits for the file type and keeps the permissions with the set-user, set-group
// and sticky bits. If stat fails, the test is marked as failed and the zeroed structure gives mode
// 0.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// POSIX reads the mask only by setting it, so it is set to 0 and put back at once. It belongs to
// the whole process: a file created by another thread between the two calls would be made without
// a mask.
mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// GoogleTest builds a new fixture for each test, so each one starts in an empty folder of its own
// and can compare the complete list of entries.
class SafeFileTest : public ::testing::Test {
 protected:
  fs::path At(const std::string& name) const { return dir_ / name; }
  TempDir dir_{"orrimap-safe"};
};

TEST_F(SafeFileTest, ANewFileGetsTheDefaultModeAndNothingElseIsLeft) {
  WriteSafely(At("new.txt"), "new");
  EXPECT_EQ(ReadText(At("new.txt")), "new");
  // With a umask of 022 this is 0644. A temporary file made the mkstemp way starts at 0600, and
  // that mode must not remain on the finished file.
  EXPECT_EQ(ModeOf(At("new.txt")), 0666 & ~Umask());
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"new.txt"});
}

TEST_F(SafeFileTest, AnExistingFileIsReplacedKeepingItsMode) {
  // The old text is longer than the new one on purpose: writing over it without cutting it short
  // would leave its tail behind "new".
  WriteText(At("old.txt"), "old content that is longer");
  fs::permissions(At("old.txt"), fs::perms(0640));
  WriteSafely(At("old.txt"), "new");
  EXPECT_EQ(ReadText(At("old.txt")), "new");
  EXPECT_EQ(ModeOf(At("old.txt")), 0640u);
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"old.txt"});
}

// Renaming onto the link itself would turn it into a regular file. The writer has to find the end
// of the link first and replace or create the file there.
TEST_F(SafeFileTest, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  fs::create_directory(At("real"));
  WriteText(At("real/file.txt"), "old");
  fs::create_symlink("real/file.txt", At("link.txt"));  // relative to the link's folder
  fs::create_symlink("real/later.txt", At("dangling.txt"));
  WriteSafely(At("link.txt"), "through the link");
  WriteSafely(At("dangling.txt"), "created at the link's end");
  EXPECT_TRUE(fs::is_symlink(At("link.txt")));
  EXPECT_TRUE(fs::is_symlink(At("dangling.txt")));
  EXPECT_EQ(ReadText(At("real/file.txt")), "through the link");
  EXPECT_EQ(ReadText(At("real/later.txt")), "created at the link's end");
  // Listed in the folder of the real files, where a leftover temporary file would lie.
  EXPECT_EQ(FolderEntries(At("real")), (std::set<std::string>{"file.txt", "later.txt"}));
}

TEST_F(SafeFileTest, ANameThatIsNotUtf8IsWrittenExactlyAsGiven) {
  // The byte 0xE9 followed by "n" is not valid UTF-8. The escape ends there because "n" is no
  // hexadecimal digit; a letter from a to f would be taken into it.
  const std::string name = "lat\xe9n1.bin";
  WriteSafely(At(name), "bytes");
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{name});
  EXPECT_EQ(ReadText(At(name)), "bytes");
}

TEST_F(SafeFileTest, ARelativeNameWorksInAFolderDeeperThanPathMax) {
  test_support::DeepWorkingFolder deep(dir_.path());
  // 4096 is PATH_MAX on Linux. From this depth the full path is too long for a system call, so the
  // writer must work from the relative name. The two writes cover creating a file and then
  // replacing it.
  ASSERT_GT(deep.Depth(), 4096u);
  WriteSafely("deep.txt", "old");
  WriteSafely("deep.txt", "new");
  EXPECT_EQ(ReadText("deep.txt"), "new");
  EXPECT_EQ(FolderEntries("."), std::set<std::string>{"deep.txt"});
}

TEST_F(SafeFileTest, AnUncommittedWriterLeavesTheTargetAndNoTemporaryFile) {
  WriteText(At("keep.txt"), "old");
  {
    // The first writer is given up by leaving its scope, the second below by Discard. The first
    // has already written bytes, so an unfinished text must not reach the target.
    SafeFileWriter out(At("keep.txt"));
    Write(out, "never committed");
    EXPECT_TRUE(fs::exists(out.TemporaryPath()));
    // The temporary file lies in the target's own folder, because a rename works only within one
    // file system.
    EXPECT_EQ(fs::path(out.TemporaryPath()).parent_path(), dir_.path());
  }
  SafeFileWriter discarded(At("keep.txt"));
  // The writer is still in scope when the folder is listed, so Discard itself must have removed
  // the temporary file, not the destructor.
  discarded.Discard();
  EXPECT_EQ(ReadText(At("keep.txt")), "old");
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"keep.txt"});
}

TEST_F(SafeFileTest, WithoutReplacingAnExistingTargetIsKept) {
  WriteText(At("there.txt"), "old");
  try {
    // An existing target is refused in the constructor, before the caller spends any work on its
    // output.
    SafeFileWriter refused(At("there.txt"), {}, WhenExists::Refuse);
    ADD_FAILURE() << "an existing file was accepted";
  } catch (const OutputExists& e) {
    EXPECT_EQ(e.code(), std::errc::file_exists);
    EXPECT_EQ(e.Target(), At("there.txt").string());
  }
  // A file that comes between the check and the commit is kept too.
  SafeFileWriter out(At("later.txt"), {}, WhenExists::Refuse);
  Write(out, "new");
  // The target was absent when the writer was made and appears only now, so Commit has to refuse
  // by itself and cannot rely on the earlier check.
  WriteText(At("later.txt"), "old");
  try {
    out.Commit();
    ADD_FAILURE() << "no failure";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_exists);
  }
  EXPECT_EQ(ReadText(At("there.txt")), "old");
  EXPECT_EQ(ReadText(At("later.txt")), "old");
  // The writer whose Commit failed is still alive here, so the failed Commit must already have
  // removed its temporary file.
  EXPECT_EQ(FolderEntries(dir_.path()), (std::set<std::string>{"there.txt", "later.txt"}));
  SafeFileWriter fresh(At("fresh.txt"), {}, WhenExists::Refuse);
  // Committing without having written anything makes an empty file.
  fresh.Commit();
  EXPECT_TRUE(fs::exists(At("fresh.txt")));
}

// What counts as an existing output, the one rule behind the overwrite question and --force:
// whatever writing would replace, symbolic links followed as the writer follows them.
TEST_F(SafeFileTest, AnExistingOutputIsAFileThatWritingWouldReplace) {
  WriteText(At("file.txt"), "old");
  fs::create_directory(At("folder"));
  fs::create_symlink(At("file.txt"), At("link-to-file"));
  fs::create_symlink(At("nowhere.txt"), At("dangling"));
  struct Case {
    const char* name;
    std::string target;
    bool exists;
  };
  const Case cases[] = {
      {"a regular file", At("file.txt").string(), true},
      {"a symbolic link to a file", At("link-to-file").string(), true},
      {"a link that leads nowhere: the file it names is created", At("dangling").string(), false},
      {"a name that leads nowhere", At("absent.txt").string(), false},
      {"a folder (refused as a target anyway)", At("folder").string(), false},
      {"an empty name", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutputTargetExists(c.target), c.exists);
  }
  // Refused without replacing; the link that leads nowhere is written through, and kept.
  EXPECT_THROW(CheckOutputTarget(At("link-to-file").string(), {}, WhenExists::Refuse), OutputExists);
  // The link leads nowhere, so nothing would be replaced and the writer accepts it even under
  // Refuse.
  SafeFileWriter through(At("dangling").string(), {}, WhenExists::Refuse);
  Write(through, "new");
  through.Commit();
  EXPECT_TRUE(fs::is_symlink(At("dangling")));
  EXPECT_EQ(ReadText(At("nowhere.txt")), "new");
  // The same link now leads to the file just written, so the same check refuses it.
  EXPECT_THROW(CheckOutputTarget(At("dangling").string(), {}, WhenExists::Refuse), OutputExists);
}

// Some libraries take a file name, delete what is there and make a new file. The writer's
// descriptor then still belongs to the deleted file, so Commit must put in place whatever now
// bears the temporary name.
TEST_F(SafeFileTest, AFileALibraryMadeAnewByNameIsTheOneCommitted) {
  SafeFileWriter out(At("lib.pdf"));
  EXPECT_EQ(out.TemporaryPath().substr(out.TemporaryPath().size() - 8), "-lib.pdf");  // the extension kept
  ASSERT_EQ(::unlink(out.TemporaryPath().c_str()), 0);
  WriteText(out.TemporaryPath(), "%PDF written by name");
  out.Commit();
  EXPECT_EQ(ReadText(At("lib.pdf")), "%PDF written by name");
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"lib.pdf"});
}

TEST(SafeFileFullDisk, AFailedWriteKeepsTheOldBytesAndLeavesNoTemporaryFile) {
  FullDisk disk;
  SCOPED_TRACE(disk.How());
  const std::string old(1000, 'o');
  // Written while there is still room; only then is the disk filled.
  WriteText(disk / "old.txt", old);
  disk.Fill();
  // The first name has old bytes to keep, the second has none. After both, old.txt must be the
  // only entry.
  for (const char* name : {"old.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    try {
      WriteSafely(disk / name, std::string(100000, 'n'));
      ADD_FAILURE() << "no failure";
    } catch (const std::system_error& e) {
      // The expected error comes from the helper, which knows how this run makes the disk full.
      EXPECT_EQ(e.code().value(), disk.Error()) << e.what();
      EXPECT_EQ(std::string(e.what()),
                CannotWrite((disk / name).string()) + ": " + std::strerror(disk.Error()));
    }
    EXPECT_EQ(ReadText(disk / "old.txt"), old);
    EXPECT_EQ(disk.Entries(), std::set<std::string>{"old.txt"});
  }
}

// Every target is refused in the constructor. What counts is what the name leads to and which file
// that is, not how the name is spelled: links to a device are followed, and a hard link to the
// input is recognised although its path has nothing in common with it.
TEST_F(SafeFileTest, TargetsThatAreNoRegularFileOrAnInputAreRefusedBeforeAnythingIsWritten) {
  WriteText(At("input.tl"), "spectrum");
  fs::create_directory(At("folder"));
  fs::create_symlink(At("input.tl"), At("link-to-input.png"));
  fs::create_hard_link(At("input.tl"), At("hard-link-to-input.pdf"));
  fs::create_symlink("/dev/full", At("full.png"));
  // Opening a FIFO for writing waits until a reader comes, so it has to be recognised without
  // being opened; otherwise this test would hang.
  test_support::MakeFifo(At("fifo.png"));
  const int socket = test_support::MakeSocket(At("socket.svg"));
  struct Case {
    const char* name;
    fs::path target;
    const char* refusal;  // the end of the message, or nullptr for a failure with the system's reason
  };
  const Case cases[] = {
      {"a folder", At("folder"), nullptr},
      {"a device", "/dev/null", "it is a device, not a regular file; nothing written."},
      {"a symbolic link to a device", At("full.png"), "it is a device, not a regular file; nothing written."},
      {"a FIFO with no reader", At("fifo.png"),
       "it is a FIFO (named pipe), not a regular file; nothing written."},
      {"a socket", At("socket.svg"), "it is a socket, not a regular file; nothing written."},
      {"the input by name", At("input.tl"), "it is the same file as the input"},
      {"the input by another spelling", dir_.path() / "." / "input.tl", "it is the same file as the input"},
      {"a symbolic link to the input", At("link-to-input.png"), "it is the same file as the input"},
      {"a hard link to the input", At("hard-link-to-input.pdf"), "it is the same file as the input"},
  };
  // Taken after the setup, so any entry added or lost by a refusal shows in the comparison at the
  // end.
  const std::set<std::string> before = FolderEntries(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SafeFileWriter out(c.target, {At("input.tl")});
      ADD_FAILURE() << "not refused";
    } catch (const OutputRefused& e) {
      // Stops the test for the folder's row, whose refusal is null: searching a string for a null
      // pointer below is undefined.
      ASSERT_NE(c.refusal, nullptr) << e.what();
      const std::string what = e.what();
      // Searching backwards from position 0 can only match at the start, so this tests for a
      // prefix.
      EXPECT_EQ(what.rfind(CannotWrite(c.target) + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.refusal), std::string::npos) << what;
    } catch (const std::system_error& e) {
      EXPECT_EQ(c.refusal, nullptr) << e.what();
      EXPECT_EQ(e.code(), std::errc::is_a_directory) << e.what();
    }
  }
  ::close(socket);
  EXPECT_EQ(ReadText(At("input.tl")), "spectrum");
  EXPECT_EQ(FolderEntries(dir_.path()), before);
  // The type is checked as well as the name, since a FIFO replaced by a regular file would leave
  // the list of entries unchanged.
  EXPECT_EQ(fs::status(At("fifo.png")).type(), fs::file_type::fifo);
}

// The check does not look for a missing folder; that fails later, when the writer creates its
// file. An input that does not exist cannot be the same file as the output and is passed over.
TEST_F(SafeFileTest, CheckingATargetAcceptsAnAbsentOneAndSkipsAbsentInputs) {
  WriteText(At("out.txt"), "old");
  EXPECT_NO_THROW(CheckOutputTarget(At("absent.txt"), {At("out.txt")}));
  EXPECT_NO_THROW(CheckOutputTarget(At("no/folder/absent.txt")));
  EXPECT_NO_THROW(CheckOutputTarget(At("out.txt"), {At("absent.tl")}));
}

TEST_F(SafeFileTest, FailuresToCreateCarryTheSystemsReasonAndTheName) {
  struct Case {
    const char* name;
    std::string target;
    std::errc error;
  };
  // Below a regular file the writer reports "not a directory", although Examine calls such a name
  // simply missing. The reason therefore has to come from the attempt to create the file.
  const Case cases[] = {
      {"a missing folder", At("missing/out.txt"), std::errc::no_such_file_or_directory},
      {"an empty name", "", std::errc::no_such_file_or_directory},
      {"a file taken for a folder", At("file.txt/out.txt"), std::errc::not_a_directory},
  };
  // The rows hold only names, so this file may be made after them, but it must exist before the
  // loop for its row to give the right error.
  WriteText(At("file.txt"), "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SafeFileWriter out(c.target);
      ADD_FAILURE() << "no failure";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code(), c.error) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(CannotWrite(c.target), 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"file.txt"});
}

}  // namespace
}  // namespace orrimap
