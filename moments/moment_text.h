#pragma once
// The spectral moments of a record as a person reads them: the flags in words, the line the
// cross-section window shows and the line the map's hover read-out adds. Numbers carry four
// significant digits; a quantity that is not defined reads "n/a". Shift and width read in
// points ("pt"): the windows compute the moments with a point step of 1.
#include <cstdint>
#include <string>

#include "moments/spectral_moments.h"

namespace orrimap {

// The flags set, in bit order, in the words of kMomentFlagNames ("no signal, wraps around");
// "none" when no flag is set.
std::string MomentFlagWords(MomentFlags flags);

// "noise 9.713, SNR -0.5271 dB, shift -108 pt, width 1.248 pt, flags: none".
std::string MomentsLine(const RecordMoments& m, char decimalSeparator = '.');

// "SNR -0.5271 dB, shift -108 pt, width 1.248 pt".
std::string MomentsHoverLine(const RecordMoments& m, char decimalSeparator = '.');

}  // namespace orrimap
