#pragma once
// The echo of each record of a profile, chosen among its peaks by continuity from height to
// height, and the echo's Doppler shift unfolded by whole turns of the axis so that it stays
// continuous with the heights beside it.
#include <cstddef>
#include <span>

#include "moments/spectral_moments.h"

namespace orrimap::detail {

// Sets echoPeak of every record of the profile (`records`, the lowest height first; record h's
// peaks at peaks[h * stride], peakCount of them, the strongest first, shifts and widths in
// points): -1 without peaks. A peak is continued when a peak of the height just below or just
// above lies within D = max(8, 3 x the sum of the widths) of its shift on the circle (a width that is
// not a number counts as 0). The walk starts from the continued peak of the highest SNR (none
// continued: the peak of the highest SNR; an SNR that is not a number below every number; ties:
// the lower height, then the stronger peak), goes up the heights and then down from it, and at
// each height with peaks takes, among its continued peaks if it has any (else among all), the
// one nearest on the circle to the last echo whose shift is a number (a distance that is not a
// number farther than any; ties: the stronger; no such echo yet: the strongest). Returns the
// start's height (from 0), or -1 when no record has a peak.
int ChooseEchoes(std::span<RecordMoments> records, std::span<const PeakMoments> peaks, std::size_t stride);

// The unfolded shift of each record whose echo is set, its dopplerShift (now in the point step's
// unit) plus the whole number of `turn`s that brings it nearest to the unfolded shift of the
// echo before it in the walk from `start` (the last one that is a number; none: its own shift).
// The start's is its shift; a record without an echo keeps its dopplerShift.
void UnfoldEchoShifts(std::span<RecordMoments> records, int start, double turn);

}  // namespace orrimap::detail
