// orrimap-cli moments --time: the files in time order by the time rule, a column `time` after
// `file` in every format, a name without a time that file's error; and without --time the rows
// exactly as they have always been.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/moment_files.h"
#include "cli/run_cli.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;
using test_support::WriteSpectrum;

// 2027-01-01 00:00:00 UTC.
constexpr long long kNewYear = 1798761600;

void SetModified(const std::string& file, long long seconds, long long nanoseconds = 0) {
  fs::last_write_time(
      file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{seconds}} +
                                              std::chrono::nanoseconds{nanoseconds}));
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Each line less its field number `field` (from 0); the names here need no quotes.
std::string WithoutCsvField(const std::string& csv, std::size_t field) {
  std::string kept;
  for (const std::vector<std::string>& row : ParseCsv(csv)) {
    for (std::size_t i = 0, taken = 0; i < row.size(); ++i) {
      if (i == field) continue;
      if (taken++ > 0) kept += ',';
      kept += row[i];
    }
    kept += '\n';
  }
  return kept;
}

class CliMomentsTime : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"c_20270101_000300.tl", "a_20270101_000100.tl", "b_20270101_000100.tl", "x.tl"})
      files_[name] = WriteSpectrum(dir_, name, KnownRecords());
    SetModified(c(), kNewYear + 10, 123456789);
    SetModified(a(), kNewYear + 200);
    SetModified(b(), kNewYear + 200);
    SetModified(x(), kNewYear + 5);
  }
  std::string c() { return files_["c_20270101_000300.tl"]; }
  std::string a() { return files_["a_20270101_000100.tl"]; }
  std::string b() { return files_["b_20270101_000100.tl"]; }
  std::string x() { return files_["x.tl"]; }

  CliResult Moments(const std::vector<std::string>& files, const std::vector<std::string>& extra) const {
    std::vector<std::string> args{"moments"};
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), {"--nsets", "2", "--nhts", "2", "--quiet"});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }

  TempDir dir_;
  std::map<std::string, std::string> files_;
};

// The rule puts the files in order and gives each its time; a file it finds no time for is
// that file's error, after the others, which are printed.
TEST_F(CliMomentsTime, TheRuleOrdersTheFilesAndGivesEachItsTime) {
  struct Timed {
    std::string file;
    std::string time;
  };
  struct Case {
    const char* name;
    std::vector<std::string> files;
    const char* rule;
    std::vector<Timed> want;        // each file's rows in this order, with this time
    std::vector<std::string> errs;  // lines of standard error
  };
  const std::string noTime = "Error: the name does not hold a time of the form %Y%m%d_%H%M%S";
  const std::string missing = dir_.File("missing.tl");
  const Case cases[] = {
      {"mtime: to the nanosecond, equal times in the order given",
       {a(), c(), b()},
       "mtime",
       {{c(), "2027-01-01T00:00:10.123456789Z"},
        {a(), "2027-01-01T00:03:20Z"},
        {b(), "2027-01-01T00:03:20Z"}},
       {}},
      {"mtime: the other order given, the equal times follow it",
       {b(), a(), c()},
       "mtime",
       {{c(), "2027-01-01T00:00:10.123456789Z"},
        {b(), "2027-01-01T00:03:20Z"},
        {a(), "2027-01-01T00:03:20Z"}},
       {}},
      {"order: the positions, in the order given",
       {c(), b(), a()},
       "order",
       {{c(), "1"}, {b(), "2"}, {a(), "3"}},
       {}},
      {"name: the name's time, equal times in the order given",
       {c(), b(), a()},
       "name:%Y%m%d_%H%M%S",
       {{b(), "2027-01-01T00:01:00Z"}, {a(), "2027-01-01T00:01:00Z"}, {c(), "2027-01-01T00:03:00Z"}},
       {}},
      {"name: a name without the pattern is that file's error",
       {c(), x(), a()},
       "name:%Y%m%d_%H%M%S",
       {{a(), "2027-01-01T00:01:00Z"}, {c(), "2027-01-01T00:03:00Z"}},
       {x() + ": " + noTime}},
      {"name: a single file without the pattern, the message without its name",
       {x()},
       "name:%Y%m%d_%H%M%S",
       {},
       {noTime}},
      {"mtime: a file that is not there is reported by the load",
       {c(), missing, x()},
       "mtime",
       {{x(), "2027-01-01T00:00:05Z"}, {c(), "2027-01-01T00:00:10.123456789Z"}},
       {missing + ": Error: The file does not exist."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Moments(c.files, {"--time", c.rule, "--format", "csv", "-j", "2"});
    EXPECT_EQ(r.exitCode, c.errs.empty() ? 0 : 1) << r.err;
    std::vector<std::string> errs;
    for (const std::string& line : Lines(r.err))
      if (line.find("Negative value") == std::string::npos) errs.push_back(line);
    EXPECT_EQ(errs, c.errs);
    // The header comes first, as for files that fail without --time.
    const auto rows = ParseCsv(r.out);
    ASSERT_EQ(rows.size(), 1 + 4 * c.want.size()) << r.out;
    EXPECT_EQ(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 3),
              (std::vector<std::string>{"file", "time", "record"}));
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const Timed& want = c.want[(i - 1) / 4];
      EXPECT_EQ(rows[i][0], want.file);
      EXPECT_EQ(rows[i][1], want.time);
      EXPECT_EQ(rows[i][2], std::to_string((i - 1) % 4 + 1));
    }
    // In JSON Lines the failed file's line comes after the others' rows.
    if (c.errs.empty() || c.want.empty()) continue;
    const CliResult json = Moments(c.files, {"--time", c.rule, "--format", "jsonl", "-j", "2"});
    const std::vector<std::string> lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 4 * c.want.size() + 1) << json.out;
    const nlohmann::json last = nlohmann::json::parse(lines.back());
    EXPECT_EQ(last["file"], c.errs[0].substr(0, c.errs[0].find(": ")));
    EXPECT_EQ(last["error"], (nlohmann::json{c.errs[0].substr(c.errs[0].find(": ") + 2)}));
  }
}

// In every format the time is one column more, right after the file's, and the rest is what the
// same files give without --time in that order: in CSV its second field, in JSON Lines the key
// `time` (a string, a number for order), in the table an aligned column.
TEST_F(CliMomentsTime, TheTimeColumnFollowsTheFileInEveryFormat) {
  for (const char* rule : {"mtime", "order"}) {
    SCOPED_TRACE(rule);
    const bool order = std::string(rule) == "order";
    const std::vector<std::string> given{a(), c()};
    const std::vector<std::string> sorted = order ? given : std::vector<std::string>{c(), a()};
    const std::vector<std::string> times =
        order ? std::vector<std::string>{"1", "2"}
              : std::vector<std::string>{"2027-01-01T00:00:10.123456789Z", "2027-01-01T00:03:20Z"};
    const auto both = [&](const char* format) {
      const CliResult timed = Moments(given, {"--time", rule, "--format", format});
      const CliResult plain = Moments(sorted, {"--format", format});
      EXPECT_EQ(timed.exitCode, 0) << timed.err;
      EXPECT_EQ(plain.exitCode, 0) << plain.err;
      return std::pair{timed.out, plain.out};
    };

    const auto [csv, plainCsv] = both("csv");
    EXPECT_EQ(WithoutCsvField(csv, 1), plainCsv);
    const auto csvRows = ParseCsv(csv);
    ASSERT_EQ(csvRows.size(), 9u);
    EXPECT_EQ(csvRows[1][1], times[0]);
    EXPECT_EQ(csvRows[8][1], times[1]);

    const auto [jsonl, plainJsonl] = both("jsonl");
    const std::vector<std::string> lines = Lines(jsonl);
    const std::vector<std::string> plainLines = Lines(plainJsonl);
    ASSERT_EQ(lines.size(), 8u);
    ASSERT_EQ(plainLines.size(), 8u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      nlohmann::ordered_json j = nlohmann::ordered_json::parse(lines[i]);
      ASSERT_EQ(std::next(j.begin()).key(), "time") << lines[i];
      if (order)
        EXPECT_EQ(j["time"], std::stoi(times[i / 4]));
      else
        EXPECT_EQ(j["time"], times[i / 4]);
      j.erase("time");
      EXPECT_EQ(j, nlohmann::ordered_json::parse(plainLines[i]));
    }

    // A table per file: its time column starts two spaces after the file's, as wide as the
    // widest of "time" and the time, the text to the left and a number to the right; taken
    // out, the table without --time is left.
    const auto [text, plainText] = both("text");
    const std::vector<std::string> textLines = Lines(text);
    const std::vector<std::string> plainTextLines = Lines(plainText);
    ASSERT_EQ(textLines.size(), 11u);
    ASSERT_EQ(plainTextLines.size(), 11u);
    for (std::size_t i = 0; i < textLines.size(); ++i) {
      SCOPED_TRACE(textLines[i]);
      if (i == 5) {
        EXPECT_EQ(textLines[i], "");
        continue;
      }
      const std::size_t file = sorted[i / 6].size();
      const std::string& time = times[i / 6];
      const std::size_t width = std::max<std::size_t>(4, time.size());
      const std::string cell = textLines[i].substr(file + 2, width);
      const std::string shown = i % 6 == 0 ? "time" : time;
      const std::string padding(width - shown.size(), ' ');
      EXPECT_EQ(cell, order ? padding + shown : shown + padding);
      std::string without = textLines[i];
      without.erase(file, width + 2);
      EXPECT_EQ(without, plainTextLines[i]);
    }
  }
}

// What moments printed before there was --time or a cleaning step (today's output with --plain),
// for two files of KnownRecords: the CSV header and rows and the JSON Lines with {file} for the
// file's name, and the table's lines after its file column.
constexpr const char* kCsvBefore =
    "file,record,set,height,noise_level,noise_max,noise_std,noise_points,peak_point,left_point,right_point,"
    "signal_points,signal_power,snr,doppler_shift,spectral_width,skewness,kurtosis,moment_flags\n";
constexpr const char* kCsvRowsBefore =
    "{file},1,1,1,1,1,0,253,129,128,130,3,397,1.90550541,1,0.706215657,0,2.00505051,0\n"
    "{file},2,1,2,2,2,0,256,,,,0,,,,,,,1\n"
    "{file},3,2,1,0,0,0,256,,,,0,,,,,,,17\n"
    "{file},4,2,2,0.992094862,1,0.125490181,253,256,255,1,3,397.023715,1.94023284,128,0.706222759,0,2."
    "00501018,"
    "12\n";
constexpr const char* kJsonRowsBefore =
    "{\"file\":\"{file}\",\"record\":1,\"set\":1,\"height\":1,\"noise_level\":1,\"noise_max\":1,\"noise_"
    "std\":0,"
    "\"noise_points\":253,\"peak_point\":129,\"left_point\":128,\"right_point\":130,\"signal_points\":3,"
    "\"signal_power\":397,\"snr\":1.90550541,\"doppler_shift\":1,\"spectral_width\":0.706215657,"
    "\"skewness\":0,\"kurtosis\":2.00505051,\"moment_flags\":0}\n"
    "{\"file\":\"{file}\",\"record\":2,\"set\":1,\"height\":2,\"noise_level\":2,\"noise_max\":2,\"noise_"
    "std\":0,"
    "\"noise_points\":256,\"peak_point\":null,\"left_point\":null,\"right_point\":null,\"signal_points\":0,"
    "\"signal_power\":null,\"snr\":null,\"doppler_shift\":null,\"spectral_width\":null,\"skewness\":null,"
    "\"kurtosis\":null,\"moment_flags\":1}\n"
    "{\"file\":\"{file}\",\"record\":3,\"set\":2,\"height\":1,\"noise_level\":0,\"noise_max\":0,\"noise_"
    "std\":0,"
    "\"noise_points\":256,\"peak_point\":null,\"left_point\":null,\"right_point\":null,\"signal_points\":0,"
    "\"signal_power\":null,\"snr\":null,\"doppler_shift\":null,\"spectral_width\":null,\"skewness\":null,"
    "\"kurtosis\":null,\"moment_flags\":17}\n"
    "{\"file\":\"{file}\",\"record\":4,\"set\":2,\"height\":2,\"noise_level\":0.992094862,\"noise_max\":1,"
    "\"noise_std\":0.125490181,\"noise_points\":253,\"peak_point\":256,\"left_point\":255,\"right_point\":1,"
    "\"signal_points\":3,\"signal_power\":397.023715,\"snr\":1.94023284,\"doppler_shift\":128,"
    "\"spectral_width\":0.706222759,\"skewness\":0,\"kurtosis\":2.00501018,\"moment_flags\":12}\n";
const std::vector<std::string> kTableBefore{
    "  record  set  height  noise_level  noise_max    noise_std  noise_points  peak_point  left_point  "
    "right_point  signal_points  signal_power         snr  doppler_shift  spectral_width  skewness    "
    "kurtosis  "
    "moment_flags",
    "       1    1       1            1          1            0           253         129         128        "
    "  "
    "130              3           397  1.90550541              1     0.706215657         0  2.00505051      "
    "       0",
    "       2    1       2            2          2            0           256                                "
    "   "
    "                0                                                                                       "
    "     1",
    "       3    2       1            0          0            0           256                                "
    "   "
    "                0                                                                                       "
    "    17",
    "       4    2       2  0.992094862          1  0.125490181           253         256         255        "
    "  "
    "  1              3    397.023715  1.94023284            128     0.706222759         0  2.00501018     "
    "       12",
};

TEST(CliMomentsWithoutTime, PrintsByteForByteWhatItAlwaysHas) {
  TempDir dir;
  const std::string known = WriteSpectrum(dir, "known.tl", KnownRecords());
  const auto run = [&](const char* format) {
    const CliResult r = RunCli(
        {"moments", known, known, "--nsets", "2", "--nhts", "2", "--format", format, "--quiet", "--plain"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  };
  const std::string rows = Replaced(kCsvRowsBefore, "{file}", known);
  EXPECT_EQ(run("csv"), kCsvBefore + rows + rows);
  const std::string json = Replaced(kJsonRowsBefore, "{file}", known);
  EXPECT_EQ(run("jsonl"), json + json);
  std::string table;
  for (std::size_t i = 0; i < kTableBefore.size(); ++i)
    table += (i == 0 ? "file" + std::string(known.size() - 4, ' ') : known) + kTableBefore[i] + "\n";
  EXPECT_EQ(run("text"), table + "\n" + table);
}

}  // namespace
}  // namespace orrimap::cli_test
