#pragma once
// How the values are shown: the colour set of the map's palette, the scaling (linear or log10)
// and whether values are measured from the minimum. One value, handed to whatever draws (the
// map, its picture file, the cross-section); the data set holds only what the file held.
namespace orrimap {

struct DisplayOptions {
  int colorSet = 8;         // 1..8
  bool logScale = false;    // "Log10" chosen in "Map Scaling"
  bool forceMinTo0 = true;  // "force min. to 0"
  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace orrimap
