#include "moments/moment_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orrimap {
namespace {

std::string Number(double v, char decimalSeparator) {
  if (std::isnan(v)) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  std::string s(text);
  std::replace(s.begin(), s.end(), '.', decimalSeparator);
  return s;
}

std::string SnrShiftWidth(const RecordMoments& m, char decimalSeparator) {
  const std::string snr = Number(m.snrDb, decimalSeparator);
  const std::string shift = Number(m.dopplerShift, decimalSeparator);
  const std::string width = Number(m.spectralWidth, decimalSeparator);
  return "SNR " + snr + (std::isnan(m.snrDb) ? "" : " dB") + ", shift " + shift +
         (std::isnan(m.dopplerShift) ? "" : " pt") + ", width " + width +
         (std::isnan(m.spectralWidth) ? "" : " pt");
}

}  // namespace

std::string MomentFlagWords(MomentFlags flags) {
  std::string words;
  for (const MomentFlagName& f : kMomentFlagNames) {
    if ((flags & f.flag) == 0) continue;
    if (!words.empty()) words += ", ";
    std::string word(f.name);
    std::replace(word.begin(), word.end(), '_', ' ');
    words += word;
  }
  return words.empty() ? "none" : words;
}

std::string MomentsLine(const RecordMoments& m, char decimalSeparator) {
  return "noise " + Number(m.noiseLevel, decimalSeparator) + ", " + SnrShiftWidth(m, decimalSeparator) +
         ", flags: " + MomentFlagWords(m.flags);
}

std::string MomentsHoverLine(const RecordMoments& m, char decimalSeparator) {
  return SnrShiftWidth(m, decimalSeparator);
}

}  // namespace orrimap
