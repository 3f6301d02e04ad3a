#pragma once
// Turns every loaded value into a palette index 0..255, linearly or on a log10 scale,
// optionally measured from the minimum ("force min. to 0"). All arithmetic follows the same
// steps in extended precision, so the maximum gets exactly 255 and the floor exactly 0.
//
// Outside the domain where the formulas stay within the palette (all values equal, only
// two different values in Log10, a minimum not above 0 in Log10 unchecked, a maximum not
// above 0 or values below -MaxVal / 255 in Linear unchecked, infinities), s x 255 is clamped
// into 0..255 before it is truncated, and a quotient that is not a number gives index 0. No
// index ever leaves the palette, and every cell is coloured.
#include <cstdint>
#include <vector>

#include "data/display_options.h"
#include "map/palette.h"

namespace orrimap {

class SpectrumDataSet;

// The quantities of one pass, worked out once from the data set's statistics.
struct ScalingParams {
  bool logScale = false;
  bool forceMinTo0 = true;
  long double minVal = 0;   // subtracted from every value when forceMinTo0
  long double range = 0;    // R: MaxVal - MinVal, or MaxVal
  long double floor = 0;    // L (log10 only): SecondMinVal - MinVal, or SecondMinVal
  long double logBase = 0;  // A (log10 only): log10(L / R), or log10(MinVal / MaxVal)
};
ScalingParams MakeScalingParams(float minVal, float maxVal, float secondMinVal, bool logScale,
                                bool forceMinTo0);

// The palette index of one value, step by step as the scaling is defined: the reference
// every faster path must agree with.
int PaletteIndexReference(float value, const ScalingParams& params);

// Palette indices of all NRec x 256 cells of a loaded data set, record by record, point by
// point (cell (r, p) at (r - 1) * 256 + p - 1). Identical to PaletteIndexReference for every
// cell, but fast. Empty when nothing is loaded.
std::vector<std::uint8_t> ComputePaletteIndices(const SpectrumDataSet& ds, const DisplayOptions& options);

namespace detail {
// The same indices without the vector instructions of the Linear pass (the form used where
// they do not exist); kept callable so that tests can hold both forms to the reference.
std::vector<std::uint8_t> ComputePaletteIndicesPortable(const SpectrumDataSet& ds,
                                                        const DisplayOptions& options);
}  // namespace detail

// The cell colours of a pass (SetCellColors): palette entry of each cell's index, in the same
// order. Empty when nothing is loaded, so nothing is coloured.
std::vector<ColorValue> ComputeCellColors(const SpectrumDataSet& ds, const Palette& palette,
                                          const DisplayOptions& options);

}  // namespace orrimap
