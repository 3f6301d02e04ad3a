// What every command that writes does with an output it must not or cannot write: a full disk,
// a device, a FIFO with no reader, the input itself (by name, symbolic link or hard link); and
// names that are bytes (not UTF-8) or relative inside a folder deeper than PATH_MAX. Each case
// checks the exit status, the message and that nothing was lost: the old bytes kept and no
// temporary file left.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "cli/json_file_name.h"
#include "cli/run_cli.h"
#include "tests/support/write_targets.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;
using test_support::FolderEntries;

#ifdef ORRIMAP_WITH_RENDER
// Both builds keep the render row in the table of writers, and the tests skip it at run time by
// this constant, so their code is compiled either way.
constexpr bool kWithRender = true;
#else
constexpr bool kWithRender = false;
#endif

// The commands that write, each writing to OUT; "{in}" stands for the input.
struct Writer {
  const char* name;
  std::vector<std::string> args;
  // True for the command that is built only with ORRIMAP_WITH_RENDER and takes the picture's
  // format from the output's extension.
  bool render;
};

// The tests rely on the order of the arguments: args[0] is the command, and args[1] is "{in}"
// exactly when the command reads an input (synth has "--nsets" there). Three rows carry --force,
// so that the rule for existing files does not stop them before the failure under test; render is
// given none, and is still expected to get as far as the write over an old file.
const std::vector<Writer>& Writers() {
  // Built once and never changed, so the full disk test can hold pointers to its elements.
  static const std::vector<Writer> writers = {
      {"export --force", {"export", "{in}", "--nsets", "2", "--nhts", "2", "--force", "-o", "OUT"}, false},
      {"synth --force", {"synth", "--nsets", "1", "--nhts", "1", "--force", "-o", "OUT"}, false},
      {"moments --force", {"moments", "{in}", "--nsets", "2", "--nhts", "2", "--force", "-o", "OUT"}, false},
      {"render", {"render", "{in}", "--nsets", "2", "--nhts", "2", "--size", "200x100", "-o", "OUT"}, true},
  };
  return writers;
}

// Works on a copy, since the table is shared by all tests. Only an argument that is a placeholder
// as a whole is replaced, not one that merely contains it.
std::vector<std::string> ArgsFor(const Writer& w, const std::string& in, const std::string& out) {
  std::vector<std::string> args = w.args;
  for (std::string& a : args) {
    if (a == "{in}") a = in;
    if (a == "OUT") a = out;
  }
  return args;
}

// The extension a writer's output needs (render draws by it).
std::string WithExtension(const Writer& w, const std::string& stem, const char* pictureExtension = ".png") {
  // For the stem "out" this gives out.png for render and out.out for the others, which therefore
  // share one file name.
  return stem + (w.render ? pictureExtension : std::string(".out"));
}

// Every test starts from a valid input of 2 x 2 records made by the command line itself. If synth
// fails, the fatal assertion in SetUp keeps the test's body from running on a file that is not
// there.
class CliSafeWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCli({"synth", "--nsets", "2", "--nhts", "2", "-o", input_.string()}).exitCode, 0);
    spectrum_ = ReadBytes(input_);
  }
  // Must stay declared before input_, whose initializer uses it: members are initialized in the
  // order of declaration.
  TempDir dir_;
  // A spectrum file named as a picture, as in "render run.png -o run.png".
  fs::path input_ = dir_ / "run.png";
  // The input's bytes as first written, to show later that no refused command touched them.
  std::vector<std::uint8_t> spectrum_;
};

TEST_F(CliSafeWrites, OutputsThatAreNoRegularFileOrTheInputAreRefusedBeforeAnythingIsWritten) {
  // Gives the device a name with a picture's extension, so that render gets past its check of the
  // name and meets the device itself.
  fs::create_symlink("/dev/full", dir_ / "full.png");
  test_support::MakeFifo(dir_ / "fifo.png");
  fs::create_symlink(input_, dir_ / "link.png");
  // A hard link has no target to resolve: only the identity of the file on disk, not a comparison
  // of paths, shows that it is the input.
  fs::create_hard_link(input_, dir_ / "hard.pdf");
  struct Target {
    const char* name;
    std::string path;
    const char* message;  // the end of "Error: Cannot write "<path>": ..."
    bool hasInput;        // only a command with an input can be given it as output
  };
  const Target targets[] = {
      {"the full device", "/dev/full", "it is a device, not a regular file; nothing written.", false},
      {"a symbolic link to the full device", (dir_ / "full.png").string(),
       "it is a device, not a regular file; nothing written.", false},
      {"a FIFO with no reader", (dir_ / "fifo.png").string(),
       "it is a FIFO (named pipe), not a regular file; nothing written.", false},
      {"the input by its name", input_.string(), "it is the same file as the input", true},
      {"a symbolic link to the input", (dir_ / "link.png").string(), "it is the same file as the input",
       true},
      {"a hard link to the input", (dir_ / "hard.pdf").string(), "it is the same file as the input", true},
  };
  // Taken after the links and the FIFO are made, so that a temporary file left by a command is the
  // only kind of new entry to expect.
  const std::set<std::string> before = FolderEntries(dir_.path());
  for (const Writer& w : Writers()) {
    if (w.render && !kWithRender) continue;
    for (const Target& t : targets) {
      if (t.hasInput && w.args[1] != "{in}") continue;
      if (w.render && fs::path(t.path).extension().empty()) continue;  // render refuses the name first
      SCOPED_TRACE(std::string(w.name) + ", " + t.name);
      const CliResult r = RunCli(ArgsFor(w, input_.string(), t.path));
      EXPECT_EQ(r.exitCode, 1) << r.err;
      // The search from position 0 makes this a test of how the message starts. The path is the
      // one given on the command line, not the one a link leads to.
      EXPECT_EQ(r.err.rfind("Error: Cannot write \"" + t.path + "\": ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(t.message), std::string::npos) << r.err;
      EXPECT_TRUE(ReadBytes(input_) == spectrum_);
      EXPECT_EQ(FolderEntries(dir_.path()), before);
    }
  }
  // Equal names are not enough: a file renamed over a link or a FIFO would keep the name and
  // change the type. The link is therefore checked as a link, and the device behind it by its own
  // path.
  EXPECT_TRUE(fs::is_symlink(dir_ / "full.png"));
  EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
  EXPECT_EQ(fs::status(dir_ / "fifo.png").type(), fs::file_type::fifo);
}

// The old files and the list of entries come first, while there is room; only then is the disk
// filled. A command that cut the old file to zero length before it found the disk full would lose
// its text, and one that wrote beside it could leave a partial file; both are checked after each
// run.
TEST_F(CliSafeWrites, AFullDiskFailsWithTheSystemsReasonAndKeepsTheOldFile) {
  test_support::FullDisk disk;
  SCOPED_TRACE(disk.How());
  std::vector<std::pair<const Writer*, std::string>> outputs;
  for (const Writer& w : Writers()) {
    if (w.render && !kWithRender) continue;
    // Render gets one output for each picture format, the others one named after the command, such
    // as old-export.out: six outputs with render, three without.
    if (w.render)
      for (const char* ext : {".png", ".svg", ".pdf"})
        outputs.emplace_back(&w, (disk / "old").string() + ext);
    else
      outputs.emplace_back(&w, (disk / (std::string("old-") + w.args[0] + ".out")).string());
  }
  for (const auto& [w, out] : outputs) WriteText(out, "old bytes of " + out);
  const std::set<std::string> before = disk.Entries();
  disk.Fill();
  // Copied into a string at once, because a later call of strerror may overwrite the text it
  // points to.
  const std::string reason = std::strerror(disk.Error());
  for (const auto& [w, out] : outputs) {
    SCOPED_TRACE(out);
    const CliResult r = RunCli(ArgsFor(*w, input_.string(), out));
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Error: Cannot write \"" + out + "\": " + reason + "\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadText(out), "old bytes of " + out);
    EXPECT_EQ(disk.Entries(), before);
  }
}

// The byte E9 is é in Latin-1, but in UTF-8 it opens a sequence of three bytes, so "E9 n" is not
// valid. The escapes end where they should only because n and t are not hexadecimal digits; a
// letter such as a or e after them would be taken into the escape.
TEST_F(CliSafeWrites, ANameThatIsNotUtf8IsReadAndWrittenExactlyAsGiven) {
  const fs::path latin1 = dir_ / "lat\xe9n1.bin";
  fs::copy_file(input_, latin1);
  const CliResult info = RunCli({"info", latin1.string(), "--nsets", "2", "--nhts", "2", "--json"});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  const nlohmann::json j = nlohmann::json::parse(info.out);  // valid JSON
  // JSON text cannot hold the byte E9, so U+FFFD (EF BF BD) takes its place in "file", and
  // "fileBase64" carries the exact bytes from which the name can be recovered.
  EXPECT_EQ(j["file"], (dir_ / "lat\xEF\xBF\xBDn1.bin").string());
  EXPECT_EQ(j["fileBase64"], cli::Base64(latin1.string()));

  for (const Writer& w : Writers()) {
    if (w.render && !kWithRender) continue;
    SCOPED_TRACE(w.name);
    const std::string out = WithExtension(w, (dir_ / "\xe9t\xe9").string());
    const CliResult r = RunCli(ArgsFor(w, latin1.string(), out));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(FolderEntries(dir_.path()).count(fs::path(out).filename().string())) << out;
  }
  // The writers other than render all write the same .out name, each over the last, so they add
  // one entry between them. A name converted to UTF-8 or a temporary file left behind would show
  // up as one more.
  std::set<std::string> expected{"run.png", "lat\xe9n1.bin", "\xe9t\xe9.out"};
  if (kWithRender) expected.insert("\xe9t\xe9.png");
  EXPECT_EQ(FolderEntries(dir_.path()), expected);
}

TEST_F(CliSafeWrites, RelativeNamesWorkInAFolderDeeperThanPathMax) {
  test_support::DeepWorkingFolder deep(dir_.path());
  // 4096 is PATH_MAX on Linux. Below that depth the test would prove nothing: a command that
  // turned "f.bin" into an absolute path would still succeed, whereas here such a path is too long
  // for the system calls.
  ASSERT_GT(deep.Depth(), 4096u);
  ASSERT_EQ(RunCli({"synth", "--nsets", "2", "--nhts", "2", "-o", "f.bin"}).exitCode, 0);
  const CliResult info = RunCli({"info", "f.bin", "--nsets", "2", "--nhts", "2"});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("records loaded: 4"), std::string::npos) << info.out;
  for (const Writer& w : Writers()) {
    if (w.render && !kWithRender) continue;
    SCOPED_TRACE(w.name);
    const CliResult r = RunCli(ArgsFor(w, "f.bin", WithExtension(w, "out")));
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  std::set<std::string> expected{"f.bin", "out.out"};
  if (kWithRender) expected.insert("out.png");
  EXPECT_EQ(FolderEntries("."), expected);
}

// Writes to /dev/full fail with ENOSPC. With buffered output a text this short may fail only when
// it is flushed, so a program that ignores the result of the flush would exit with 0.
TEST(CliStandardOutput, HelpAndVersionThatCannotBeWrittenExitOne) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--version"}, {"export", "--help"}}) {
    SCOPED_TRACE(args[0]);
    const CliResult r = RunCli(args, {}, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error: Cannot write to standard output: " + std::string(std::strerror(ENOSPC)) + "\n");
  }
}

TEST(JsonFileName, ValidUtf8IsKeptAndAnythingElseGetsReplacementsAndItsBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string text;
  };
  // Each byte that belongs to no valid sequence gets its own U+FFFD, not one for the whole run: E2
  // 82 without its third byte becomes two, and the four bytes of F4 90 80 80 become four.
  const Case cases[] = {
      {"ASCII", "/data/run1.tl", true, "/data/run1.tl"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true,
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"Latin-1", "lat\xe9n1", false, "lat\xEF\xBF\xBDn1"},
      {"overlong slash", "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut short at the end", "a\xE2\x82", false, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::IsValidUtf8(c.bytes), c.valid);
    nlohmann::ordered_json out;
    cli::PutFileName(out, "file", c.bytes);
    EXPECT_EQ(out["file"], c.text);
    EXPECT_EQ(out.contains("fileBase64"), !c.valid);
    // By default dump() throws on a string that is not valid UTF-8, so this shows that the
    // replaced text can be printed.
    EXPECT_NO_THROW(static_cast<void>(out.dump()));
  }
  // RFC 4648's examples.
  const char* const base64[][2] = {{"", ""},
                                   {"f", "Zg=="},
                                   {"fo", "Zm8="},
                                   {"foo", "Zm9v"},
                                   {"foob", "Zm9vYg=="},
                                   {"fooba", "Zm9vYmE="},
                                   {"foobar", "Zm9vYmFy"}};
  // The lengths cover each remainder of a division by three: "foob" is one full group, Zm9v, and
  // one byte over, which gives Yg and two padding signs.
  for (const auto& [bytes, text] : base64) EXPECT_EQ(cli::Base64(bytes), text) << bytes;
}

}  // namespace
}  // namespace orrimap::cli_test
