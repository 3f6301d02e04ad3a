#pragma once
// How the values are shown: the colour set of the map's palette, the scaling (linear or log10),
// whether values are measured from the minimum, and whether the spectral moments are shown
// (marks on the map, lines in the cross-section, the hover read-out). One value, handed to whatever draws
// (the map, its picture file, the cross-section); the data set holds only what the file held.
namespace orrimap {

struct DisplayOptions {
  int colorSet = 8;         // 1..8
  bool logScale = false;    // "Log10" chosen in "Map Scaling"
  bool forceMinTo0 = true;  // "force min. to 0"
  bool moments = false;     // "Moments"
  bool operator==(const DisplayOptions&) const = default;
};

}  // namespace orrimap
