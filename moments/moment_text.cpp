/*
 * Builds the readable lines for a record's moments. Number formats a value, WithUnit adds its
 * unit, and SnrShiftWidth joins three of them for both the full line and the hover line, so the
 * two agree.
 */
#include "moments/moment_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orrimap {
namespace {

std::string Number(double v, char decimalSeparator) {
  if (std::isnan(v)) return "n/a";
  char text[32];
  // Four significant digits: 9.7128 gives "9.713", and 123456 gives "1.235e+05".
  std::snprintf(text, sizeof text, "%.4g", v);
  std::string s(text);
  std::replace(s.begin(), s.end(), '.', decimalSeparator);
  return s;
}

// "12.3 dB", or "n/a" without the unit.
std::string WithUnit(double v, char decimalSeparator, std::string_view unit) {
  std::string text = Number(v, decimalSeparator);
  if (!std::isnan(v)) text.append(" ").append(unit);
  return text;
}

std::string SnrShiftWidth(const RecordMoments& m, char decimalSeparator, std::string_view unit) {
  return "SNR " + WithUnit(m.snrDb, decimalSeparator, "dB") + ", shift " +
         WithUnit(m.dopplerShift, decimalSeparator, unit) + ", width " +
         WithUnit(m.spectralWidth, decimalSeparator, unit);
}

// The flags the line says in words of its own.
constexpr MomentFlags kSaidInWords = kClutterRemoved | kInterferenceRemoved | kOtherPeaks;

}  // namespace

std::string MomentFlagWords(MomentFlags flags) {
  std::string words;
  for (const MomentFlagName& f : kMomentFlagNames) {
    // A bit that has no entry in kMomentFlagNames adds no word, so a value made up of such bits
    // alone reads "none".
    if ((flags & f.flag) == 0) continue;
    if (!words.empty()) words += ", ";
    std::string word(f.name);
    std::replace(word.begin(), word.end(), '_', ' ');
    words += word;
  }
  return words.empty() ? "none" : words;
}

std::string MomentsLine(const RecordMoments& m, char decimalSeparator, std::string_view unit) {
  std::string line =
      "noise " + Number(m.noiseLevel, decimalSeparator) + ", " + SnrShiftWidth(m, decimalSeparator, unit);
  if (m.peakCount > 1) line += ", " + std::to_string(m.peakCount) + " peaks";
  if ((m.flags & kClutterRemoved) != 0) line += ", clutter removed";
  if ((m.flags & kInterferenceRemoved) != 0) line += ", interference removed";
  // Masking keeps a flag from being told twice: a record whose one flag is kClutterRemoved ends in
  // "clutter removed, flags: none".
  return line + ", flags: " + MomentFlagWords(static_cast<MomentFlags>(m.flags & ~kSaidInWords));
}

std::string MomentsHoverLine(const RecordMoments& m, char decimalSeparator, std::string_view unit) {
  return SnrShiftWidth(m, decimalSeparator, unit);
}

}  // namespace orrimap
