/*
 * Scores reported Doppler shifts against the synthetic scene's truth, prints the tallies and reads
 * the truth back from CSV. Scoring pairs truth and report by position and adds to the caller's
 * tallies, so calls for several files accumulate into one total. A record counts in each share
 * whose condition it meets, so the shares overlap and do not add up to the whole. The reader takes
 * fields by position, which is why it first insists on the exact header line.
 */
#include "tests/data_support/scene_score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace orrimap::test_support {
namespace {

void Count(Share& share, bool hit) {
  ++share.records;
  share.hits += hit ? 1 : 0;
}

// A share without records has a NaN value, so its line shows nan beside "0 of 0" rather than
// dividing by zero.
std::string Line(const char* name, const Share& share) {
  char text[160];
  std::snprintf(text, sizeof text, "%-28s %6.1f %%  (%d of %d)\n", name, 100.0 * share.Value(), share.hits,
                share.records);
  return text;
}

// Starts with one field and adds another at each comma, so empty fields survive, also at the end:
// "3,,": three fields, the last two empty. Quotes have no special meaning.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// An empty field means undefined and becomes NaN. Anything else must be consumed to its last
// character, so "1.5x" or a leading space throws.
double Number(const std::string& field) {
  if (field.empty()) return std::nan("");
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size())
    throw std::runtime_error("not a number: " + field);
  return value;
}

// Unlike Number, an empty field gives 0, since an int has no NaN.
int Whole(const std::string& field) {
  if (field.empty()) return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size())
    throw std::runtime_error("not a whole number: " + field);
  return value;
}

}  // namespace

bool LandsOnEcho(const SceneRecordTruth& truth, double shift) {
  if (!truth.echo || std::isnan(shift)) return false;
  // The remainder takes the short way round: a centre of 256.4 is x = 128.4, and a shift of -127.4
  // differs by -255.8, which folds to 0.2 and is a hit.
  const double d = std::fabs(std::remainder(shift - (truth.echoCentre - 128.0), 256.0));
  return d <= kOnEchoPoints;
}

void AddSceneScores(SceneScores& scores, std::span<const SceneRecordTruth> truth,
                    std::span<const SceneReport> reports) {
  // Checked before anything is counted, so a mismatch leaves the scores untouched.
  if (truth.size() != reports.size())
    throw std::invalid_argument("one report per record of the truth is needed");
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const SceneRecordTruth& t = truth[i];
    const SceneReport& r = reports[i];
    if (t.echo) {
      const bool hit = LandsOnEcho(t, r.shift);
      Count(scores.echo, hit);
      // With a width of 4 the limit is 14 points: a centre of 140 is under the clutter, one of 145
      // clear of it. Without clutter this is false, so such records count as clear below.
      const bool underClutter =
          t.clutter && std::fabs(std::remainder(t.echoCentre - 128.0, 256.0)) <= 3.0 * t.echoWidth + 2.0;
      if (t.clutter) {
        Count(scores.clutter, hit);
        Count(underClutter ? scores.clutterOnZero : scores.clutterClear, hit);
      }
      if (!underClutter) {
        Count(scores.echoClear, hit);
        if (t.interference) Count(scores.interferenceClear, hit);
        if (t.target) Count(scores.targetClear, hit);
      }
      if (t.interference) Count(scores.interference, hit);
      if (t.target) Count(scores.target, hit);
      if (!t.clutter && !t.interference && !t.target) Count(scores.none, hit);
      if (t.folded) Count(scores.folded, hit);
    }
    if (t.noiseOnly) {
      // A hit here is a false detection, so a lower share is better.
      Count(scores.noiseReported, r.signal);
      if (r.signal) scores.widestNoiseRegion = std::max(scores.widestNoiseRegion, r.points);
    }
  }
}

std::string SceneScoresText(const SceneScores& s) {
  std::string text =
      Line("echo found, all", s.echo) + Line("  with clutter", s.clutter) +
      Line("    echo clear of x = 0", s.clutterClear) + Line("    echo under the clutter", s.clutterOnZero) +
      Line("  with interference", s.interference) + Line("  with a target", s.target) +
      Line("  with none of these", s.none) + Line("  folded across the ends", s.folded) +
      Line("echo not under the clutter", s.echoClear) + Line("  with interference", s.interferenceClear) +
      Line("  with a target", s.targetClear) + Line("noise only, signal reported", s.noiseReported);
  char widest[96];
  std::snprintf(widest, sizeof widest, "%-28s %6d points\n", "  widest such region", s.widestNoiseRegion);
  return text + widest;
}

std::vector<SceneRecordTruth> ParseSceneTruthCsv(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  // getline drops the newline, so it is put back to compare with the header that an empty truth
  // writes.
  if (line + '\n' != SceneTruthCsv({}))
    throw std::runtime_error("line 1 does not hold the truth's column names");
  const std::size_t columns = Fields(line).size();
  std::vector<SceneRecordTruth> rows;
  for (int number = 2; std::getline(in, line); ++number) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != columns)
      throw std::runtime_error("line " + std::to_string(number) + " does not fit the columns");
    try {
      SceneRecordTruth t;
      t.record = Whole(f[0]);
      t.set = Whole(f[1]);
      t.height = Whole(f[2]);
      t.echo = Whole(f[3]) == 1;
      t.echoCentre = Number(f[4]);
      t.echoWidth = Number(f[5]);
      t.echoSnrDb = Number(f[6]);
      t.clutter = Whole(f[7]) == 1;
      t.interference = Whole(f[8]) == 1;
      t.interferencePoint = Whole(f[9]);
      t.target = Whole(f[10]) == 1;
      t.targetPoint = Whole(f[11]);
      t.noiseOnly = Whole(f[12]) == 1;
      t.folded = Whole(f[13]) == 1;
      t.noiseLevel = Number(f[14]);
      t.clutterDb = Number(f[15]);
      t.interferenceDb = Number(f[16]);
      t.targetDb = Number(f[17]);
      rows.push_back(t);
    } catch (const std::runtime_error& e) {
      // The field parsers know only the text they refused; the line number is added here.
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return rows;
}

}  // namespace orrimap::test_support
