/*
 * Fills the colour table that palette indices point into, and packs a finished table into ARGB
 * values. Each colour set is a chain of linear ramps over adjoining index ranges that together
 * cover 0..255. The coefficients keep every component within 0..255 for the k of its range, so
 * nothing is clamped; changing a range or a factor means checking both of its ends again.
 */
#include "map/palette.h"

namespace orrimap {

namespace {
// Fills entries [first, last] from a formula in k, the offset from the range's first entry.
template <typename F>
void FillRange(Palette& p, int first, int last, F rgb) {
  // Both ends are included and k restarts at 0 in each range, so 64..127 runs k from 0 to 63.
  for (int i = first; i <= last; ++i) {
    int k = i - first;
    auto [r, g, b] = rgb(k);
    p[static_cast<std::size_t>(i)] = MakeColor(r, g, b);
  }
}
struct Rgb {
  int r, g, b;
};
}  // namespace

// Overwrites the caller's palette in place, so with an unknown set the previous colours stay.
void BuildPalette(Palette& p, std::uint32_t colorSet) {
  switch (colorSet) {
    case 0:
      FillRange(p, 0, 255, [](int k) { return Rgb{k, k, k}; });
      break;
    case 1:
      // Entry 0 stands apart from the ramp: black, while entry 1 starts at (255, 255, 0).
      p[0] = MakeColor(0, 0, 0);
      FillRange(p, 1, 255, [](int k) { return Rgb{255 - k, 255, k}; });
      break;
    case 2:
      FillRange(p, 0, 127, [](int k) { return Rgb{k, 2 * k, 2 * k}; });
      // Starts at (127, 254, 254), the colour entry 127 ends on, and runs to (254, 0, 0).
      FillRange(p, 128, 255, [](int k) { return Rgb{127 + k, 254 - 2 * k, 254 - 2 * k}; });
      break;
    case 3:
      FillRange(p, 0, 127, [](int k) { return Rgb{2 * k, 2 * k, 0}; });
      FillRange(p, 128, 255, [](int k) { return Rgb{255, 255, 2 * k}; });
      break;
    case 4:
      FillRange(p, 0, 63, [](int k) { return Rgb{3 * k, 0, 0}; });
      // The ramps join closely: entry 63 is (189, 0, 0) and entry 64 is (192, 0, 0).
      FillRange(p, 64, 127, [](int k) { return Rgb{192, 2 * k, 0}; });
      FillRange(p, 128, 191, [](int k) { return Rgb{192 + k, 128 + k, 2 * k}; });
      FillRange(p, 192, 255, [](int k) { return Rgb{255, 192 + k, 128 + 2 * k}; });
      break;
    case 5:
      FillRange(p, 0, 63, [](int k) { return Rgb{3 * k, 2 * k, 0}; });
      FillRange(p, 64, 127, [](int k) { return Rgb{192 + k, 128 + 2 * k, k}; });
      FillRange(p, 128, 191, [](int k) { return Rgb{255, 255, 64 + 2 * k}; });
      FillRange(p, 192, 255, [](int k) { return Rgb{255, 255, 192 + k}; });
      break;
    case 6:
      FillRange(p, 0, 63, [](int k) { return Rgb{0, 4 * k, 4 * k}; });
      FillRange(p, 64, 127, [](int k) { return Rgb{4 * k, 255 - 2 * k, 255 - 4 * k}; });
      FillRange(p, 128, 191, [](int k) { return Rgb{255, 128 - k, 0}; });
      FillRange(p, 192, 255, [](int k) { return Rgb{255, 64 - k, 0}; });
      break;
    case 7:
      FillRange(p, 0, 63, [](int k) { return Rgb{255 - 4 * k, 255 - 4 * k, 255}; });
      FillRange(p, 64, 127, [](int k) { return Rgb{0, 4 * k, 255}; });
      FillRange(p, 128, 191, [](int k) { return Rgb{4 * k, 255, 255 - 4 * k}; });
      FillRange(p, 192, 255, [](int k) { return Rgb{255, 255 - 4 * k, 0}; });
      break;
    case 8:
      // The first quarter is split at 32: red and green fall from 251 to 3, then rise again from 1
      // and 2 while blue begins to fall.
      FillRange(p, 0, 31, [](int k) { return Rgb{251 - 8 * k, 251 - 8 * k, 255}; });
      FillRange(p, 32, 63, [](int k) { return Rgb{2 * k + 1, 4 * k + 2, 253 - 4 * k}; });
      FillRange(p, 64, 127, [](int k) { return Rgb{64 + k, 128 + 2 * k, 128 - 2 * k}; });
      FillRange(p, 128, 191, [](int k) { return Rgb{128 + k, 255, 0}; });
      FillRange(p, 192, 255, [](int k) { return Rgb{192 + k, 255 - 4 * k, 0}; });
      break;
    default:
      break;  // undefined sets change nothing
  }
}

ArgbTable ArgbTableOf(const Palette& palette) {
  ArgbTable table{};
  // The order is kept, so an index picks the same colour in either table.
  for (std::size_t i = 0; i < palette.size(); ++i) table[i] = ArgbOf(palette[i]);
  return table;
}

}  // namespace orrimap
