#pragma once
// The 256-entry palette every map cell and the colour bar take their colours from, and the
// nine colour sets (0..8) that fill it. Colour values are laid out 0x00BBGGRR.
#include <array>
#include <cstdint>

namespace orrimap {

using ColorValue = std::uint32_t;
using Palette = std::array<ColorValue, 256>;

constexpr ColorValue MakeColor(int r, int g, int b) {
  return static_cast<ColorValue>(r) | (static_cast<ColorValue>(g) << 8) | (static_cast<ColorValue>(b) << 16);
}
constexpr int RedOf(ColorValue c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorValue c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorValue c) { return static_cast<int>((c >> 16) & 0xFF); }

// The palette as opaque 0xAARRGGBB pixels, entry by entry: how the map and the colour bar draw it.
using ArgbTable = std::array<std::uint32_t, 256>;
ArgbTable ArgbTableOf(const Palette& palette);
constexpr std::uint32_t ArgbOf(ColorValue c) {
  return 0xFF000000u | static_cast<std::uint32_t>(RedOf(c)) << 16 |
         static_cast<std::uint32_t>(GreenOf(c)) << 8 | static_cast<std::uint32_t>(BlueOf(c));
}

// Overwrites all 256 entries with colour set 0..8; any other number leaves the palette
// exactly as it was.
void BuildPalette(Palette& palette, std::uint32_t colorSet);

}  // namespace orrimap
