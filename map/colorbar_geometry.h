#pragma once
// Where the colour bar beside the map lies: a strip from 94 to 98 percent of the chart's
// on-screen width, 256 bands from the plot rectangle's bottom B (entry 0) up to its top T.
#include <vector>

namespace orrimap {

struct ColorBarEdges {
  int left = 0;   // first column filled
  int right = 0;  // first column not filled
};
// Trunc(0.94 W) and Trunc(0.98 W): W = 441 gives 414 and 432.
ColorBarEdges ColorBarHorizontal(int chartWidth);

struct BandEdges {
  int lower = 0;  // first row not filled (bottom edge, exclusive)
  int upper = 0;  // first row filled (top edge)
};
// Band i (0..255) of a plot rectangle from top T to bottom B: band height h = (B - T) / 256 in
// single precision, lower edge Trunc(B - i h), upper edge Trunc(B - (i + 1) h). The bands tile
// the strip; band 255's upper edge is T.
BandEdges ColorBarBand(int top, int bottom, int band);

// The band (0..255) each of `lines` lines from line `first` on shows, for a plot rectangle from
// `top` to `bottom`, or -1 where no band lies (a band without height shows nothing): the rows of
// the bar drawn as a grid of 256 rows, one column wide.
std::vector<int> ColorBarBandOfLines(int top, int bottom, int first, int lines);

}  // namespace orrimap
