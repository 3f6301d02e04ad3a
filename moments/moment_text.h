#pragma once
// The spectral moments of a record as a person reads them: the flags in words, the line the
// cross-section window shows and the line the map's hover read-out adds. Numbers carry four
// significant digits; a quantity that is not defined reads "n/a". Shift and width read in the
// unit given: "pt" (points) unless the moments were computed with a point step of another unit.
#include <cstdint>
#include <string>
#include <string_view>

#include "moments/spectral_moments.h"

namespace orrimap {

// The unit shift and width read in when the moments are in points.
inline constexpr std::string_view kPointsUnit = "pt";

// The flags set, in bit order, in the words of kMomentFlagNames ("no signal, wraps around");
// "none" when no flag is set.
std::string MomentFlagWords(MomentFlags flags);

// "noise 9.713, SNR -0.5271 dB, shift -108 pt, width 1.248 pt, flags: none". What the cleaning
// did is said in words before the flags, and then left out of them: the number of peaks when
// more than one was found ("3 peaks"), "clutter removed", "interference removed", e.g.
// "noise 9.713, SNR 12.3 dB, shift 45.1 pt, width 2.3 pt, 3 peaks, clutter removed, flags: none".
std::string MomentsLine(const RecordMoments& m, char decimalSeparator = '.',
                        std::string_view unit = kPointsUnit);

// "SNR -0.5271 dB, shift -108 pt, width 1.248 pt".
std::string MomentsHoverLine(const RecordMoments& m, char decimalSeparator = '.',
                             std::string_view unit = kPointsUnit);

}  // namespace orrimap
