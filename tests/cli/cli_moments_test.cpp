// orrimap-cli moments: one row per record with its moments (or one per peak), as a table, CSV or
// JSON Lines, read back and held to numbers worked out by hand (every step off: the single-peak
// definitions) and, under every setting of the steps, to the moments the layer computes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "base/user_messages.h"
#include "cli/moment_files.h"
#include "cli/run_cli.h"
#include "data/load_messages.h"
#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"

namespace orrimap::cli_test {
namespace {

namespace fs = std::filesystem;
using test_support::SpectrumFileContent;
using test_support::WriteSpectrum;
using Cell = std::optional<double>;  // empty: not defined

// The columns with every step off (--plain).
const std::vector<std::string> kColumns{"file",         "record",     "set",           "height",
                                        "noise_level",  "noise_max",  "noise_std",     "noise_points",
                                        "peak_point",   "left_point", "right_point",   "signal_points",
                                        "signal_power", "snr",        "doppler_shift", "spectral_width",
                                        "skewness",     "kurtosis",   "moment_flags"};

// What one output row should say, apart from the file name. moments[i] belongs to kColumns[i + 4],
// because the first four columns are the file, record, set and height: moments[0] is noise_level
// and moments[14] is moment_flags.
struct Row {
  int record;
  int set;
  int height;
  std::array<Cell, 15> moments;
};

// The moments of KnownRecords with every step off (--plain).
std::vector<Row> KnownRows() {
  // An empty cell, which differs from 0: a record without a signal has 0 signal points but no
  // shift at all.
  const Cell none;
  // The noise mean of record 4: 253 noise points, of which 252 are 1 and one is -1, give the sum
  // 251. Their squares average 1, so the deviation is sqrt(1 - n4 * n4) = sqrt(1008) / 253.
  const double n4 = 251.0 / 253;
  // The signal power is the sum of the three signal points, 400, less the noise mean once for each
  // of them, about 397.02.
  const double p4 = 400 - 3 * n4;
  // The squared width: the two points beside the peak hold 100 each and lie one point from it, so
  // each adds (100 - n4) * 1 to the second moment. The peak itself adds nothing. The result is
  // about 0.4988.
  const double w4 = 2 * (100 - n4) / p4;
  // Heights run fastest, so record 3 is set 2, height 1. Record 1 has noise 1 and power 400 - 3 =
  // 397, and its SNR divides that by the noise of all 256 points. The shift counts from point 128:
  // a peak at 129 gives 1, one at 256 gives 128. The signal of record 4 runs from 255 over the end
  // to 1, so its left point is greater than its right one. Kurtosis is the fourth moment over the
  // squared variance, here 1 / w4.
  return {
      {1,
       1,
       1,
       {1, 1, 0, 253, 129, 128, 130, 3, 397, 10 * std::log10(397.0 / 256), 1, std::sqrt(198.0 / 397), 0,
        397.0 / 198, 0}},
      {2, 1, 2, {2, 2, 0, 256, none, none, none, 0, none, none, none, none, none, none, 1}},
      {3, 2, 1, {0, 0, 0, 256, none, none, none, 0, none, none, none, none, none, none, 17}},
      {4,
       2,
       2,
       {n4, 1, std::sqrt(1008.0) / 253, 253, 256, 255, 1, 3, p4, 10 * std::log10(p4 / (256 * n4)), 128,
        std::sqrt(w4), 0, 1 / w4, 12}},
  };
}

// The cells of an aligned table: the file column starts the line, as wide as the file's name;
// each other column ends where its name ends in the header line (the numbers are right-aligned
// under it).
std::vector<std::vector<std::string>> ParseTable(const std::vector<std::string>& lines,
                                                 const std::string& file) {
  // The first column can't be measured from the header, where "file" is usually shorter than the
  // paths below it, so its end is the length of the name. The caller must pass the very name the
  // table shows.
  std::vector<std::size_t> ends{file.size()};
  const std::string& header = lines.at(0);
  // Each step skips the blanks and then runs to the end of the next word. With a name of 10
  // characters and a header going on with "  record", the next end is 10 + 2 + 6 = 18. A heading
  // with a blank in it, such as one with a unit, would be split in two.
  for (std::size_t at = file.size(); at < header.size();) {
    const std::size_t start = header.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    // The last name has no blank after it. find then gives npos, the greatest size there is, and
    // min turns it into the header's length.
    at = std::min(header.find(' ', start), header.size());
    ends.push_back(at);
  }
  std::vector<std::vector<std::string>> rows;
  // The header goes through the same cutting, so rows[0] holds the column names and record n is at
  // rows[n].
  for (const std::string& line : lines) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (const std::size_t end : ends) {
      // A cell reaches from the end of the column before to its own end, so it takes in the
      // padding on its left. substr throws if a line stops before the cell starts.
      std::string cell = line.substr(start, end - start);
      // A cell of blanks alone has no first character to keep and is erased whole, so an undefined
      // value becomes the empty text that ExpectCell looks for.
      cell.erase(
          0, cell.find_first_not_of(' ') == std::string::npos ? cell.size() : cell.find_first_not_of(' '));
      // On an empty cell find_last_not_of gives npos, and npos + 1 wraps round to 0, so erase(0)
      // does nothing.
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
      start = end;
    }
    EXPECT_EQ(line.size(), ends.back()) << "every line as wide as the header: " << line;
    rows.push_back(cells);
  }
  return rows;
}

// A number within its nine digits of `want`, or empty where nothing is defined.
void ExpectCell(const std::string& name, const std::string& got, const Cell& want) {
  // The trace puts the column's name into a failure message, which would otherwise show only two
  // numbers.
  SCOPED_TRACE(name);
  if (!want) {
    EXPECT_EQ(got, "");
    return;
  }
  // stod throws on an empty text, so this check has to come first. ASSERT leaves only this
  // function, and the caller goes on with the next cell.
  ASSERT_FALSE(got.empty());
  // The tolerance is relative above 1 and absolute below it: about 4e-6 for a power of 397, but
  // 1e-8 for a skewness of 0, where a relative one would allow nothing.
  EXPECT_NEAR(std::stod(got), *want, 1e-8 * std::max(1.0, std::fabs(*want))) << got;
}

void ExpectRow(const std::vector<std::string>& cells, const std::string& file, const Row& want) {
  SCOPED_TRACE("record " + std::to_string(want.record));
  // The size is checked before any indexing, so a short row is one failure and not a read past its
  // end.
  ASSERT_EQ(cells.size(), kColumns.size());
  EXPECT_EQ(cells[0], file);
  // The whole numbers of the place are compared as text, so "1.0" or a padded "1" would fail. Only
  // the moments get a tolerance.
  EXPECT_EQ(cells[1], std::to_string(want.record));
  EXPECT_EQ(cells[2], std::to_string(want.set));
  EXPECT_EQ(cells[3], std::to_string(want.height));
  for (std::size_t c = 0; c < want.moments.size(); ++c)
    ExpectCell(kColumns[c + 4], cells[c + 4], want.moments[c]);
}

// A JSON object's members as the cells of a CSV row: numbers in their shortest text, null as empty.
std::vector<std::string> JsonCells(const nlohmann::ordered_json& j, std::vector<std::string>* keys) {
  // The members must come from an ordered_json, which keeps them as written. The plain json type
  // sorts them by name, and the order of the columns could not be checked. Keys are added to the
  // caller's vector, so it has to start empty.
  std::vector<std::string> cells;
  for (const auto& [key, value] : j.items()) {
    keys->push_back(key);
    cells.push_back(value.is_null() ? "" : value.is_string() ? value.get<std::string>() : value.dump());
  }
  return cells;
}

class CliMoments : public ::testing::Test {
 protected:
  // Every test finds known.tl in its own folder. known_ is its full path, which is also the text
  // expected in the file column.
  void SetUp() override { known_ = WriteSpectrum(dir_, "known.tl", KnownRecords()); }
  // Files are full paths and are read as 2 sets of 2 heights, so each needs 4 records. Tests with
  // another shape call RunCli themselves.
  CliResult Moments(std::vector<std::string> files, std::vector<std::string> extra) const {
    std::vector<std::string> args{"moments"};
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), {"--nsets", "2", "--nhts", "2"});
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }
  TempDir dir_;
  std::string known_;
};

// One set of expected rows is held against all three formats. CSV and the table have a header line
// before the records, while each JSON line names its own members, hence 5 rows there and 4 lines
// here.
TEST_F(CliMoments, EveryFormatGivesThePlainColumnsInOrderWithTheKnownMoments) {
  const std::vector<Row> rows = KnownRows();
  // The value -1 that lowers the noise mean of record 4 is reported on the error stream, yet the
  // run still ends with status 0.
  const std::string negative = "Negative value data detected. at rec=4, index=100 value=-1.0000E+00\n";

  const CliResult csv = Moments({known_}, {"--plain", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.err, negative);
  const auto csvRows = ParseCsv(csv.out);
  ASSERT_EQ(csvRows.size(), 5u) << csv.out;
  EXPECT_EQ(csvRows[0], kColumns);
  for (std::size_t r = 0; r < rows.size(); ++r) ExpectRow(csvRows[r + 1], known_, rows[r]);

  const CliResult jsonl = Moments({known_}, {"--plain", "--format", "jsonl"});
  ASSERT_EQ(jsonl.exitCode, 0) << jsonl.err;
  const std::vector<std::string> jsonLines = Lines(jsonl.out);
  ASSERT_EQ(jsonLines.size(), 4u) << jsonl.out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::string> keys;
    const std::vector<std::string> cells = JsonCells(nlohmann::ordered_json::parse(jsonLines[r]), &keys);
    // Each line repeats every name in column order, including those of undefined values, so a
    // reader meets the same members for each record.
    EXPECT_EQ(keys, kColumns);
    ExpectRow(cells, known_, rows[r]);
  }
  // Not defined is null, never 0 or a string.
  const nlohmann::json flat = nlohmann::json::parse(jsonLines[1]);
  for (const char* key : {"peak_point", "signal_power", "snr", "doppler_shift", "kurtosis"})
    EXPECT_TRUE(flat[key].is_null()) << key;
  // A count is defined even without a signal: no points were found, so it is 0 and not null.
  EXPECT_EQ(flat["signal_points"], 0);

  const CliResult text = Moments({known_}, {"--plain"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The exact widths matter here: ParseTable cuts at the header's positions, so a column out of
  // line shows up as wrong cells.
  const auto textRows = ParseTable(Lines(text.out), known_);
  ASSERT_EQ(textRows.size(), 5u) << text.out;
  EXPECT_EQ(textRows[0], kColumns);
  for (std::size_t r = 0; r < rows.size(); ++r) ExpectRow(textRows[r + 1], known_, rows[r]);
}

// The settings of the single-peak definitions, with every step off.
TEST_F(CliMoments, TheOptionsReachTheComputation) {
  // A faint line of six points on a floor of 1: noise to the test of single spectra, a signal of
  // three points (102..104) to that of eight spectra averaged.
  const std::string faint = WriteSpectrum(
      dir_, "faint.tl",
      SpectrumFileContent::Of(4, Floor(1, {{100, 3}, {101, 5}, {102, 9}, {103, 12}, {104, 7}, {105, 4}})));
  // want names just the columns a case is about, and the others go unchecked.
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> options;
    std::map<std::string, Cell> want;  // of record 1
  };
  const Cell none;
  // Record 1 of known.tl has a line of exactly 3 points, so widths 3 and 4 lie on either side of
  // the limit. In the faint file, averaging moves three points from noise to signal: 256 - 3 = 253
  // noise points, and the weaker points beside them stay noise.
  const Case cases[] = {
      {"plain",
       known_,
       {},
       {{"doppler_shift", 1}, {"spectral_width", std::sqrt(198.0 / 397)}, {"moment_flags", 0}}},
      {"point step: shift and width scaled, nothing else",
       known_,
       {"--point-step", "0.5", "--point-unit", "m s-1"},
       {{"doppler_shift", 0.5}, {"spectral_width", 0.5 * std::sqrt(198.0 / 397)}, {"signal_power", 397}}},
      {"min width 4: the line of 3 is too narrow, its points still given",
       known_,
       {"--min-width", "4"},
       {{"peak_point", 129},
        {"left_point", 128},
        {"signal_points", 3},
        {"signal_power", none},
        {"doppler_shift", none},
        {"moment_flags", 2}}},
      {"min width 3 keeps it", known_, {"--min-width", "3"}, {{"signal_power", 397}, {"moment_flags", 0}}},
      {"one spectrum: the faint line is noise",
       faint,
       {},
       {{"noise_points", 256}, {"peak_point", none}, {"moment_flags", 1}}},
      {"eight averaged: a signal of three points",
       faint,
       {"--averages", "8"},
       {{"noise_points", 253},
        {"left_point", 102},
        {"right_point", 104},
        {"signal_points", 3},
        {"moment_flags", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> extra = c.options;
    // --plain fixes the columns to kColumns, which the lookup below relies on. It can stand beside
    // the averages, the width and the point step, as none of them belongs to a step it turns off.
    extra.insert(extra.end(), {"--plain", "--format", "csv"});
    const CliResult r = Moments({c.file}, extra);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = ParseCsv(r.out);
    ASSERT_GE(rows.size(), 2u);
    for (const auto& [name, want] : c.want) {
      // A name's place in kColumns is its place in the row: doppler_shift is at 14. Names in want
      // must be spelled as they are there, because one not found would give 19, one past the last
      // cell.
      const auto at = std::find(kColumns.begin(), kColumns.end(), name) - kColumns.begin();
      ExpectCell(name, rows[1][std::size_t(at)], want);
    }
  }
}

// Under each setting of the steps the columns are those the settings give (peak_count with more
// than one peak, unfolded_shift with continuity), and every value is that of the data set's
// moments the layer computes with the same settings, profile by profile.
TEST_F(CliMoments, EachSettingGivesTheColumnsAndValuesOfTheDataSetsMoments) {
  // The expected values come from the computing layer itself, so this test shows that options,
  // columns and values arrive unchanged. Whether the numbers are right is the matter of the rows
  // worked out by hand.
  const test_support::SpectrumFileContent content = StepRecords();
  const std::string steps = WriteSpectrum(dir_, "steps.tl", content);
  struct Case {
    const char* name;
    std::vector<std::string> options;
    MomentOptions computed;
  };
  // Each case gives one setting twice, as command line text and as MomentOptions, and both must
  // change together. The limits are included: 0 and 127 for the clutter notch, 0 and 256 noise
  // points, 1 and 8 peaks. Turning every step off by its own option has to give the same as
  // --plain.
  const Case cases[] = {
      {"defaults: every step on", {}, {}},
      {"plain", {"--plain"}, PlainMomentOptions()},
      {"plain with the settings of the computation",
       {"--plain", "--averages", "4", "--min-width", "5", "--point-step", "0.5"},
       PlainMomentOptions({.averages = 4, .minWidth = 5, .pointStep = 0.5})},
      {"no clutter notch", {"--clutter", "0"}, {.clutter = 0}},
      {"the widest clutter notch", {"--clutter", "127"}, {.clutter = 127}},
      {"interference kept", {"--interference", "off"}, {.interference = false}},
      {"interference taken out", {"--interference", "on"}, {.interference = true}},
      {"no minimum of noise points", {"--min-noise-points", "0"}, {.minNoisePoints = 0}},
      {"every point noise at least", {"--min-noise-points", "256"}, {.minNoisePoints = 256}},
      {"the strongest peak alone", {"--max-peaks", "1"}, {.maxPeaks = 1}},
      {"the most peaks", {"--max-peaks", "8"}, {.maxPeaks = kMostPeaks}},
      {"no continuity", {"--continuity", "off"}, {.continuity = false}},
      {"every step off one by one",
       {"--clutter", "0", "--interference", "off", "--min-noise-points", "0", "--max-peaks", "1",
        "--continuity", "off"},
       PlainMomentOptions()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file holds 2 sets of 3 heights, which the fixture's Moments with its fixed 2 x 2 could
    // not read.
    std::vector<std::string> args{"moments", steps, "--nsets", "2", "--nhts", "3", "--format", "csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = ParseCsv(r.out);
    // The header and the 2 * 3 = 6 records. With the header at 0, a record's number is also its
    // index in rows.
    ASSERT_EQ(rows.size(), 7u) << r.out;
    EXPECT_EQ(rows[0], MomentColumns(c.computed));
    // The 3 is the number of heights and has to agree with --nhts above, since the steps work
    // profile by profile.
    const DataSetMoments want = MomentsOfContent(content, 3, c.computed);
    // The number of columns changes with the settings, so cells are matched to this list and not
    // to kColumns. The first four cells are the file and the record's place.
    const std::vector<const MomentQuantity*> columns = GivenQuantities(c.computed);
    for (int record = 1; record <= 6; ++record) {
      SCOPED_TRACE("record " + std::to_string(record));
      const std::vector<std::string>& cells = rows[std::size_t(record)];
      ASSERT_EQ(cells.size(), 4 + columns.size());
      EXPECT_EQ(cells[1], std::to_string(record));
      for (std::size_t q = 0; q < columns.size(); ++q)
        ExpectCell(std::string(columns[q]->name), cells[4 + q], columns[q]->value(want.Record(record)));
    }
  }
}

// --peaks: a row per peak found (the record's place, the peak's number from 1, 1 for the
// record's echo), then the peak's own quantities; a record without a peak has no row. Every step
// off, the one peak of a record with moments is its echo and has the record's values.
TEST_F(CliMoments, PeaksGiveOneRowPerPeakFound) {
  // The list of names is written out once here, and everything below indexes by it. The check is
  // therefore an ASSERT.
  const std::vector<std::string> columns = MomentColumns(MomentOptions{}, true);
  ASSERT_EQ(columns,
            (std::vector<std::string>{"file", "record", "set", "height", "peak", "echo", "peak_point",
                                      "left_point", "right_point", "signal_points", "signal_power", "snr",
                                      "doppler_shift", "spectral_width", "skewness", "kurtosis"}));
  // Records 1 and 4 have a peak, 2 and 3 no signal.
  const std::vector<Row> known = KnownRows();
  // Peak columns from 6 on are the record's moments from 4 on, hence the c - 2: peak_point is
  // column 6 here and moments[4] in a Row, kurtosis is column 15 and moments[13]. The noise
  // columns and the flags have no place in a peak's row.
  const auto expectPeakRow = [&](const std::vector<std::string>& cells, const Row& want) {
    SCOPED_TRACE("record " + std::to_string(want.record));
    ASSERT_EQ(cells.size(), columns.size());
    EXPECT_EQ(cells[0], known_);
    EXPECT_EQ(cells[1], std::to_string(want.record));
    EXPECT_EQ(cells[2], std::to_string(want.set));
    EXPECT_EQ(cells[3], std::to_string(want.height));
    // With every step off a record has at most one peak, so it is number 1 and also the echo.
    EXPECT_EQ(cells[4], "1");
    EXPECT_EQ(cells[5], "1");
    // The record's peak_point ... kurtosis.
    for (std::size_t c = 6; c < columns.size(); ++c) ExpectCell(columns[c], cells[c], want.moments[c - 2]);
  };

  const CliResult csv = Moments({known_}, {"--plain", "--peaks", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  const auto csvRows = ParseCsv(csv.out);
  // The header and the two records with a signal. Rows follow records without gaps, so row 2
  // belongs to record 4.
  ASSERT_EQ(csvRows.size(), 3u) << csv.out;
  EXPECT_EQ(csvRows[0], columns);
  expectPeakRow(csvRows[1], known[0]);
  expectPeakRow(csvRows[2], known[3]);

  const CliResult jsonl = Moments({known_}, {"--plain", "--peaks", "--format", "jsonl"});
  ASSERT_EQ(jsonl.exitCode, 0) << jsonl.err;
  const std::vector<std::string> lines = Lines(jsonl.out);
  ASSERT_EQ(lines.size(), 2u) << jsonl.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> keys;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(lines[i]);
    const std::vector<std::string> cells = JsonCells(j, &keys);
    EXPECT_EQ(keys, columns);
    // A JSON true would be dumped as "true", so the mark has to be a number to read the same as in
    // the CSV.
    EXPECT_TRUE(j["echo"].is_number()) << lines[i];
    expectPeakRow(cells, known[i == 0 ? 0 : 3]);
  }

  const CliResult text = Moments({known_}, {"--plain", "--peaks"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  const auto textRows = ParseTable(Lines(text.out), known_);
  ASSERT_EQ(textRows.size(), 3u) << text.out;
  EXPECT_EQ(textRows[0], columns);
  expectPeakRow(textRows[1], known[0]);
  expectPeakRow(textRows[2], known[3]);

  // No record with a peak: the header alone.
  const CliResult none = Moments({known_}, {"--plain", "--peaks", "--min-width", "4", "--format", "csv"});
  // Both lines are 3 points wide, so a least width of 4 leaves no peak at all. That is a valid
  // result with status 0, not an error.
  ASSERT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(ParseCsv(none.out), (std::vector<std::vector<std::string>>{columns}));
}

// Under the steps, the rows are the peaks of the data set's moments, record by record, the
// strongest first, the echo marked; with --time the time follows the file as in the rows of
// records.
TEST_F(CliMoments, PeaksAreTheDataSetsPeaksInOrderWithTheEchoMarked) {
  const test_support::SpectrumFileContent content = StepRecords();
  const std::string steps = WriteSpectrum(dir_, "steps.tl", content);
  const std::vector<const MomentQuantity*> quantities = PeakQuantities();
  // One peak, several, and the greatest number allowed. The text goes to the command as it is and
  // is turned into a number for the expected moments.
  for (const char* maxPeaks : {"1", "3", "8"}) {
    SCOPED_TRACE(std::string("--max-peaks ") + maxPeaks);
    const MomentOptions options{.maxPeaks = std::stoi(maxPeaks)};
    const CliResult r = RunCli({"moments", steps, "--nsets", "2", "--nhts", "3", "--peaks", "--max-peaks",
                                maxPeaks, "--time", "order", "--format", "csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = ParseCsv(r.out);
    std::vector<std::string> header = MomentColumns(options, true);
    // The time stands right after the file and moves the rest by one: record is at 2, the peak's
    // number at 5, the echo mark at 6, and the peak's quantities start at 7.
    header.insert(header.begin() + 1, "time");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], header);
    const DataSetMoments want = MomentsOfContent(content, 3, options);
    // at runs on through all records, because the row of a peak depends on how many peaks came
    // before it. A record without peaks leaves it where it is.
    std::size_t at = 1;
    for (int record = 1; record <= 6; ++record) {
      const std::span<const PeakMoments> peaks = want.PeaksOf(record);
      for (std::size_t k = 0; k < peaks.size(); ++k, ++at) {
        SCOPED_TRACE("record " + std::to_string(record) + ", peak " + std::to_string(k + 1));
        // A missing row ends the test here, before rows is read past its end.
        ASSERT_LT(at, rows.size());
        const std::vector<std::string>& cells = rows[at];
        ASSERT_EQ(cells.size(), header.size());
        // The only file read is the first in order, so each of its rows has time 1.
        EXPECT_EQ(cells[1], "1");
        EXPECT_EQ(cells[2], std::to_string(record));
        EXPECT_EQ(cells[5], std::to_string(k + 1));
        // echoPeak counts from 0 while the column before counts from 1: with echoPeak 1, the row
        // numbered 2 is marked. The echo need not be the strongest peak, so the mark is checked on
        // every row.
        EXPECT_EQ(cells[6], int(k) == want.Record(record).echoPeak ? "1" : "0");
        for (std::size_t q = 0; q < quantities.size(); ++q)
          ExpectCell(std::string(quantities[q]->name), cells[7 + q], quantities[q]->peakValue(peaks[k]));
      }
    }
    // After the loops at is 1 for the header plus the number of expected peaks, so a surplus row
    // at the end is caught too.
    EXPECT_EQ(at, rows.size()) << "no row but the peaks'";
  }
}

// The steps' options are those of every command that computes moments, with the same checks.
TEST_F(CliMoments, EveryCommandThatComputesMomentsRefusesTheSameSettings) {
  const std::string out = dir_.File("out");
  // The commands are otherwise complete and read a valid file, so the refused option alone can be
  // the reason for the failure. The third word of each is also used to tell them apart in the
  // trace.
  const std::vector<std::vector<std::string>> commands{
      {"convert", known_, "--to", "netcdf", "-o", out + ".nc"},
      {"convert", known_, "--to", "netcdf", "--combine", "-o", out + ".nc"},
      {"render", known_, "--moments", "-o", out + ".png"},
      {"timeheight", known_, "-o", out + ".png"},
  };
  // The option at fault comes first in each entry, since the check below looks for its name in the
  // message. --plain is different: its value is fine, and the message says what it excludes.
  const std::vector<std::vector<std::string>> refused{{"--plain", "--clutter", "2"},
                                                      {"--max-peaks", "9"},
                                                      {"--interference", "yes"},
                                                      {"--min-noise-points", "-1"}};
  for (const auto& command : commands) {
    for (const auto& options : refused) {
      SCOPED_TRACE(command[0] + " " + command[2] + " " + options[0]);
      std::vector<std::string> args = command;
      args.insert(args.end(), {"--nsets", "2", "--nhts", "2"});
      args.insert(args.end(), options.begin(), options.end());
      const CliResult r = RunCli(args);
      EXPECT_EQ(r.exitCode, 2) << r.err;
      EXPECT_NE(r.err.find(options[0] == "--plain" ? "excludes" : options[0]), std::string::npos) << r.err;
      // Neither output may exist after any of the 16 runs. They all share these two names, so a
      // file written once would show up in the following runs as well.
      EXPECT_FALSE(fs::exists(out + ".nc"));
      EXPECT_FALSE(fs::exists(out + ".png"));
    }
  }
}

TEST_F(CliMoments, TheTableNamesThePointUnitWithShiftAndWidth) {
  const CliResult r = Moments({known_}, {"--point-step", "0.25", "--point-unit", "m s-1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string header = Lines(r.out).at(0);
  // The unit stands beside the two quantities that the point step scales, and skewness follows
  // without one. The header is searched as text because ParseTable would split a heading at the
  // blanks within the unit.
  EXPECT_NE(header.find("  doppler_shift (m s-1)  spectral_width (m s-1)  skewness"), std::string::npos)
      << header;
}

TEST_F(CliMoments, SeveralFilesKeepTheirOrderAndAFailedOneIsReportedAsInfoReportsIt) {
  const std::string other = WriteSpectrum(dir_, "other.tl", SpectrumFileContent::Of(4, Floor(2, {})));
  const std::string bad = dir_.File("bad.tl");
  // One record where 2 x 2 needs 4, so loading fails with the message built below from those two
  // numbers.
  WriteBytes(bad, SpectrumBytes(1, 1.0f));
  const std::string message = MessageOnOneLine(load_messages::RecordCount(4, 1));
  // The failing file stands between good ones and known_ comes twice. With three jobs the files
  // may finish in another order, but rows must follow this list, and a file named twice must give
  // its rows twice.
  const std::vector<std::string> files{known_, bad, other, known_};
  for (const char* format : {"csv", "jsonl", "text"}) {
    SCOPED_TRACE(format);
    const CliResult r = Moments(files, {"--format", format, "-j", "3", "--quiet"});
    // One failed file makes the status 1 although the other files' rows are all written.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(bad + ": " + message + "\n"), std::string::npos) << r.err;
    // The file and record of each row, in the order the rows come.
    std::vector<std::string> order;
    if (std::string(format) == "csv") {
      const auto rows = ParseCsv(r.out);
      ASSERT_FALSE(rows.empty());
      // Here the steps are on, so the header is that of the default options and not kColumns.
      EXPECT_EQ(rows[0], MomentColumns(MomentOptions{})) << "the header once, first";
      for (std::size_t i = 1; i < rows.size(); ++i) order.push_back(rows[i][0] + "#" + rows[i][1]);
    } else if (std::string(format) == "jsonl") {
      for (const std::string& line : Lines(r.out)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j.contains("error")) {
          // The inner braces make a JSON array, so the errors are a list, here with one message.
          // Such a line has no record member, which is why it is told apart before the record is
          // read.
          EXPECT_EQ(j, (nlohmann::json{{"file", bad}, {"error", {message}}}));
          order.push_back(bad + "#error");
        } else {
          order.push_back(j["file"].get<std::string>() + "#" + j["record"].dump());
        }
      }
    } else {
      // A table per file read, a blank line between two.
      const std::vector<std::string> lines = Lines(r.out);
      // Three tables of a header and 4 records, with two blank lines between them, make 17 lines.
      // They start at 0, 6 and 12, and the failed file leaves neither a table nor a blank line.
      ASSERT_EQ(lines.size(), 3 * 5 + 2u) << r.out;
      for (const auto& [at, file] : {std::pair{0, known_}, {6, other}, {12, known_}}) {
        const auto rows = ParseTable({lines.begin() + at, lines.begin() + at + 5}, file);
        for (std::size_t i = 1; i < rows.size(); ++i) order.push_back(rows[i][0] + "#" + rows[i][1]);
      }
      EXPECT_EQ(lines[5], "");
      EXPECT_EQ(lines[11], "");
    }
    // The failed file leaves a trace in the output only as a JSON line, at its own place in the
    // order. CSV and the table just go from the file before it to the one after it.
    std::vector<std::string> want;
    for (const std::string& file : files) {
      if (file == bad) {
        if (std::string(format) == "jsonl") want.push_back(bad + "#error");
        continue;
      }
      for (int record = 1; record <= 4; ++record) want.push_back(file + "#" + std::to_string(record));
    }
    EXPECT_EQ(order, want);
  }
}

TEST_F(CliMoments, FileNamesAreQuotedInCsvAndKeptWhole) {
  // The name holds a comma, quotes and a blank, each of which could break a row if written bare.
  const std::string odd = dir_.File("a,\"b\" c.tl");
  fs::copy_file(known_, odd);
  const CliResult r = Moments({odd}, {"--plain", "--format", "csv"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The raw text is checked first: the field is in quotes and each quote inside it is doubled.
  // Reading it back alone would not show this, as a writer and a reader could share the same
  // mistake.
  EXPECT_NE(r.out.find("\n\"" + dir_.File("a,\"\"b\"\" c.tl") + "\",1,1,1,"), std::string::npos) << r.out;
  const auto rows = ParseCsv(r.out);
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 1; i < rows.size(); ++i) ExpectRow(rows[i], odd, KnownRows()[i - 1]);

  // A name that is not UTF-8: its text with U+FFFD and its bytes in fileBase64, as info gives it.
  const std::string latin1 = dir_.File("caf\xE9.tl");
  // The byte E9 followed by a full stop is not a valid UTF-8 sequence. copy_file throws where a
  // file system refuses such a name.
  fs::copy_file(known_, latin1);
  const CliResult json = Moments({latin1}, {"--format", "jsonl"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(Lines(json.out).at(0));
  // The three bytes EF BF BD are U+FFFD in UTF-8, put in place of the one byte E9. Different names
  // could look alike after this, so the exact bytes have to be given as well.
  EXPECT_EQ(j["file"], dir_.File("caf\xEF\xBF\xBD.tl"));
  ASSERT_TRUE(j.contains("fileBase64"));
  // The second member is looked at by position, which means something only because ordered_json
  // keeps the order of the text.
  EXPECT_EQ(std::next(j.begin()).key(), "fileBase64") << "right after file";
}

TEST_F(CliMoments, OutputFileHoldsWhatStandardOutputWouldAndRespectsForce) {
  const std::string out = dir_.File("moments.csv");
  // This output is the reference for the file written next. Two inputs are used so that the single
  // header and the joined rows are compared too.
  const CliResult toStdout = Moments({known_, known_}, {"--format", "csv", "--quiet"});
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;

  const CliResult written = Moments({known_, known_}, {"--format", "csv", "--quiet", "-o", out});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(ReadText(out), toStdout.out);

  // status and replaced are separate because they don't go together: when one of several files
  // fails, the status is 1 and the output is still replaced.
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> extra;
    int status;
    const char* errContains;
    bool replaced;
  };
  const Case cases[] = {
      {"existing, no --force", {known_}, {}, 1, "already exists; nothing written (use --force", false},
      {"existing, several files, no --force", {known_, known_}, {}, 1, "already exists", false},
      {"existing, --force", {known_}, {"--force"}, 0, nullptr, true},
      {"the only file fails: nothing written",
       {dir_.File("none.tl")},
       {"--force"},
       1,
       "does not exist",
       false},
      {"every file fails: nothing written",
       {dir_.File("none.tl"), dir_.File("none2.tl")},
       {"--force"},
       1,
       "does not exist",
       false},
      {"one of several fails: the others written",
       {dir_.File("none.tl"), known_},
       {"--force"},
       1,
       "does not exist",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old text is written anew for each case, since a case that replaces the file would leave
    // its own rows for the next one.
    WriteText(out, "old");
    std::vector<std::string> extra = c.extra;
    extra.insert(extra.end(), {"--format", "csv", "--quiet", "-o", out});
    const CliResult r = Moments(c.files, extra);
    EXPECT_EQ(r.exitCode, c.status);
    // Null stands for a case that expects no message. It must not reach find, which needs a real
    // string.
    if (c.errContains) {
      EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.out, "");
    if (c.replaced) {
      // The header and 4 records: both cases that replace the file have one readable input, and
      // the missing one adds no row.
      EXPECT_EQ(ParseCsv(ReadText(out)).size(), 5u);
    } else {
      EXPECT_EQ(ReadText(out), "old");
    }
  }

  // Never over one of the files read, --force or not.
  const std::vector<std::uint8_t> before = ReadBytes(known_);
  // --force gives leave to overwrite an output, not an input. The bytes are compared with those
  // read before, so even a rewrite that kept the records but changed the file would fail.
  const CliResult self = Moments({known_}, {"--force", "-o", known_});
  EXPECT_EQ(self.exitCode, 1);
  EXPECT_EQ(ReadBytes(known_), before);
}

TEST_F(CliMoments, UsageErrorsRunNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    const char* errContains;
  };
  // The values lie just outside the ranges: 128 where a clutter notch of 127 is taken, 257 noise
  // points where 256 are, 0 and 9 peaks where 1 to 8 are. --plain refuses a step's option even
  // when both ask for the same, and whichever of the two comes first.
  const Case cases[] = {
      {"unknown format", {"--format", "xml"}, "--format"},
      {"averages 0", {"--averages", "0"}, "--averages"},
      {"min width 0", {"--min-width", "0"}, "--min-width"},
      {"point step 0", {"--point-step", "0"}, "--point-step"},
      {"point step not finite", {"--point-step", "inf"}, "--point-step"},
      {"a clutter notch beyond the half spectrum", {"--clutter", "128"}, "--clutter"},
      {"a clutter notch below 0", {"--clutter", "-1"}, "--clutter"},
      {"more noise points than a record has", {"--min-noise-points", "257"}, "--min-noise-points"},
      {"no peak", {"--max-peaks", "0"}, "--max-peaks"},
      {"more peaks than the most", {"--max-peaks", "9"}, "--max-peaks"},
      {"interference neither on nor off", {"--interference", "yes"}, "--interference"},
      {"continuity neither on nor off", {"--continuity", "1"}, "--continuity"},
      {"plain with a step's option", {"--plain", "--clutter", "3"}, "excludes"},
      {"plain with a step's option that agrees with it", {"--max-peaks", "1", "--plain"}, "excludes"},
      {"plain with continuity off", {"--plain", "--continuity", "off"}, "excludes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Moments({known_}, c.extra);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    // known_ is readable and would give rows, so an empty output shows that the options were
    // checked before anything was printed.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace orrimap::cli_test
