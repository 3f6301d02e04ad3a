/*
 * Turns a rule written as text into times for files, and sorts files by them. ParseTimeRule checks
 * the text once and yields a TimeRule, which FileTime and ExactFileTime then apply to one file at
 * a time. For a rule on names, the pattern is compiled to tokens, the tokens are tried at
 * successive places of the name, and the digits read must make a real date before they count. No
 * state is kept between calls, so the pattern is compiled again for each name.
 */
#include "campaign/file_time.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/file_names.h"

namespace orrimap {
namespace {

enum class Field { kLiteral, kYear4, kYear2, kMonth, kDay, kDayOfYear, kHour, kMinute, kSecond };

// `literal` matters only for kLiteral; the other tokens read exactly `width` decimal digits, so a
// pattern matches text of one fixed length.
struct Token {
  Field field = Field::kLiteral;
  char literal = 0;
  int width = 1;  // characters the token takes in a name
};

std::vector<Token> CompilePattern(std::string_view pattern) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      tokens.push_back({Field::kLiteral, pattern[i], 1});
      continue;
    }
    // Steps onto the conversion letter and checks the end first, so pattern[i] below is never read
    // past the last character.
    if (++i == pattern.size()) throw std::invalid_argument("the pattern ends in a lone %");
    switch (pattern[i]) {
      case '%':
        tokens.push_back({Field::kLiteral, '%', 1});
        break;
      case 'Y':
        tokens.push_back({Field::kYear4, 0, 4});
        break;
      case 'y':
        tokens.push_back({Field::kYear2, 0, 2});
        break;
      case 'm':
        tokens.push_back({Field::kMonth, 0, 2});
        break;
      case 'd':
        tokens.push_back({Field::kDay, 0, 2});
        break;
      case 'j':
        tokens.push_back({Field::kDayOfYear, 0, 3});
        break;
      case 'H':
        tokens.push_back({Field::kHour, 0, 2});
        break;
      case 'M':
        tokens.push_back({Field::kMinute, 0, 2});
        break;
      case 'S':
        tokens.push_back({Field::kSecond, 0, 2});
        break;
      default:
        throw std::invalid_argument(std::string("an unknown conversion %") + pattern[i] +
                                    " (known: %Y %y %m %d %j %H %M %S %%)");
    }
  }
  return tokens;
}

// The fields read at one place of a name; -1 where the pattern has none.
struct Fields {
  // Digits never give a negative number, so -1 cannot be mistaken for a value read: a month
  // written 00 stays 0 and is refused later, while an absent one becomes January.
  int year = -1, month = -1, day = -1, dayOfYear = -1, hour = -1, minute = -1, second = -1;
};

// Matches the tokens at the very start of `text` and ignores what follows them. Only the form is
// checked here; whether the numbers make a date is left to TimeOf. A field given twice in the
// pattern keeps its last value.
std::optional<Fields> MatchAt(std::string_view text, const std::vector<Token>& tokens) {
  Fields f;
  std::size_t at = 0;
  for (const Token& t : tokens) {
    // Checked for the whole token, so the reads below need no bounds check of their own.
    if (at + static_cast<std::size_t>(t.width) > text.size()) return std::nullopt;
    if (t.field == Field::kLiteral) {
      if (text[at++] != t.literal) return std::nullopt;
      continue;
    }
    int value = 0;
    for (int k = 0; k < t.width; ++k) {
      const char c = text[at++];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    switch (t.field) {
      case Field::kYear4:
        f.year = value;
        break;
      case Field::kYear2:
        // 68 gives 2068 and 69 gives 1969.
        f.year = value < 69 ? 2000 + value : 1900 + value;
        break;
      case Field::kMonth:
        f.month = value;
        break;
      case Field::kDay:
        f.day = value;
        break;
      case Field::kDayOfYear:
        f.dayOfYear = value;
        break;
      case Field::kHour:
        f.hour = value;
        break;
      case Field::kMinute:
        f.minute = value;
        break;
      case Field::kSecond:
        f.second = value;
        break;
      case Field::kLiteral:
        break;
    }
  }
  return f;
}

// The fields as a time, or none when they make no real date and time. A leap second (:60) is
// taken as the first second of the next minute, as timegm takes it.
std::optional<double> TimeOf(const Fields& f) {
  using namespace std::chrono;
  const year y{f.year < 0 ? 1970 : f.year};
  sys_days day;
  if (f.dayOfYear >= 0) {
    const int daysInYear = y.is_leap() ? 366 : 365;
    if (f.dayOfYear < 1 || f.dayOfYear > daysInYear) return std::nullopt;
    // Day 60 is 1 January plus 59 days: 29 February in 2024, 1 March in 2023.
    day = sys_days{y / January / 1} + days{f.dayOfYear - 1};
    // A month and a day given beside the day of the year must name the same day.
    const year_month_day ymd{day};
    if (f.month >= 0 && ymd.month() != month{static_cast<unsigned>(f.month)}) return std::nullopt;
    if (f.day >= 0 && ymd.day() != std::chrono::day{static_cast<unsigned>(f.day)}) return std::nullopt;
  } else {
    const year_month_day ymd{y, month{static_cast<unsigned>(f.month < 0 ? 1 : f.month)},
                             std::chrono::day{static_cast<unsigned>(f.day < 0 ? 1 : f.day)}};
    // Must come before the conversion to sys_days, which would carry 30 February over into March
    // instead of failing.
    if (!ymd.ok()) return std::nullopt;
    day = sys_days{ymd};
  }
  // An absent field is -1 and becomes 0, so a pattern of a date alone gives midnight.
  const int h = std::max(f.hour, 0), m = std::max(f.minute, 0), s = std::max(f.second, 0);
  if (h > 23 || m > 59 || s > 60) return std::nullopt;
  const auto t = day + hours{h} + minutes{m} + seconds{s};
  return static_cast<double>(t.time_since_epoch().count());
}

// The file's modification time since 1970-01-01 00:00:00 UTC; throws std::filesystem_error.
std::chrono::nanoseconds ModifiedSinceEpoch(const std::string& file) {
  // The epoch of the file clock is up to the library, so the time goes through to_sys before it is
  // counted from 1970.
  const auto modified = std::filesystem::last_write_time(file);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::file_clock::to_sys(modified).time_since_epoch());
}

double TimeInFileName(const std::string& file, const TimeRule& rule) {
  const std::optional<double> t = TimeInName(LastPartOf(file), rule.pattern);
  if (!t) throw std::runtime_error("the name does not hold a time of the form " + rule.pattern);
  return *t;
}

}  // namespace

TimeRule ParseTimeRule(std::string_view text) {
  if (text == "mtime") return {TimeSource::kModified, {}};
  if (text == "order") return {TimeSource::kOrder, {}};
  constexpr std::string_view kName = "name:";
  if (text.substr(0, kName.size()) == kName) {
    const std::string_view pattern = text.substr(kName.size());
    // An empty pattern would match any name at its first place and give 1970-01-01 for it.
    if (pattern.empty()) throw std::invalid_argument("name: needs a pattern, e.g. name:%Y%m%d_%H%M%S");
    // The tokens are dropped; the call is made for its exception, so that a bad pattern fails here
    // and not at the first file.
    CompilePattern(pattern);  // refuses what it does not understand
    return {TimeSource::kName, std::string(pattern)};
  }
  throw std::invalid_argument("'" + std::string(text) + "' is none of mtime, order, name:FORMAT");
}

std::optional<double> TimeInName(std::string_view name, std::string_view pattern) {
  const std::vector<Token> tokens = CompilePattern(pattern);
  for (std::size_t at = 0; at <= name.size(); ++at) {
    const std::optional<Fields> fields = MatchAt(name.substr(at), tokens);
    if (!fields) continue;
    // A match that makes no real date does not end the search. With %Y%m%d, "120240102" first
    // reads 1202, month 40, which is refused; one character on it reads 2024-01-02.
    if (const std::optional<double> t = TimeOf(*fields)) return t;
  }
  return std::nullopt;
}

double FileTime(const std::string& file, std::size_t position, const TimeRule& rule) {
  switch (rule.source) {
    case TimeSource::kOrder:
      return static_cast<double>(position + 1);
    case TimeSource::kName:
      return TimeInFileName(file, rule);
    case TimeSource::kModified:
      break;
  }
  // A double near today's count of seconds resolves only some tenths of a microsecond;
  // ExactFileTime keeps the nanoseconds apart for that reason.
  return std::chrono::duration<double>(ModifiedSinceEpoch(file)).count();
}

UtcTime ExactFileTime(const std::string& file, std::size_t position, const TimeRule& rule) {
  switch (rule.source) {
    case TimeSource::kOrder:
      return {static_cast<std::int64_t>(position) + 1, 0};
    case TimeSource::kName:
      // The cast loses nothing, since TimeOf gives whole seconds.
      return {static_cast<std::int64_t>(TimeInFileName(file, rule)), 0};
    case TimeSource::kModified:
      break;
  }
  const std::chrono::nanoseconds since = ModifiedSinceEpoch(file);
  // Rounds down rather than towards zero, so the nanoseconds are never negative: 0.25 s before
  // 1970 becomes -1 s and 750000000 ns.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  return {seconds.count(), static_cast<std::int32_t>((since - seconds).count())};
}

void SortByTime(std::vector<TimedFile>& files) {
  // Ties are ordinary, as when names carry only a date, so the sort has to be a stable one.
  std::stable_sort(files.begin(), files.end(),
                   [](const TimedFile& a, const TimedFile& b) { return a.time < b.time; });
}

}  // namespace orrimap
