#pragma once
// Where the cells of the intensity map lie, which record a clicked Y belongs to, and how
// large the cells are drawn. Records and points are numbered from 1.
#include <cstdint>

#include "data/spectrum_record.h"

namespace orrimap {

// Origins and steps of the cell grid, single precision as the map keeps them.
struct MapCoordinates {
  float XOrigin = -127.0f;  // X of point 1
  float XStep = 1.0f;
  float YOrigin = 0.0f;  // Y of record 1
  float YStep = 1.0f;    // 1 / NHts, rounded to single precision

  // Back to the start values; YStep is set once NHts is known.
  void Reset() { *this = MapCoordinates{}; }
  void SetHeights(int nhts);
};

// The grid of a data set of `nhts` heights per data set; the start values when nhts < 1
// (nothing allocated).
MapCoordinates MapCoordinatesFor(int nhts);

// X of point p (1..256) on the grid `c`; on the map's own grid, the point's frequency
// (PointFrequency): -127 for point 1, 0 for point 128, 128 for point 256.
float CellX(const MapCoordinates& c, int point);
// Y of record r (1..NRec): data sets count from 0 at the bottom, heights stack upward.
float CellY(const MapCoordinates& c, int record);
// The record whose row lies at Y (the chart's double value of a point):
// (y - YOrigin) / YStep + 1.0 + 0.5, truncated, kept as a 16-bit number.
std::uint16_t RecordFromY(const MapCoordinates& c, double y);

// The pixel a pixel coordinate falls in: pixel i covers [i, i + 1). Points (rows) evenly spread
// over the area, at least a pixel apart, so each fall in a pixel of their own, the outermost
// ones included. Kept far inside the int range for coordinates far off the plot (NaN too).
int PixelContaining(double pixel);

// An axis of the full view: the lines of the rows (or the points) from `lowest` to `highest`,
// with half a step more at either end, so that the first and the last record (point 1 and point
// 256) show as whole bands (columns) like the others. A step of 0 (not known) leaves the span of
// the lines as it is.
struct AxisSpan {
  double lower = 0.0;
  double upper = 0.0;
  bool operator==(const AxisSpan&) const = default;
};
AxisSpan FullViewSpan(double lowest, double highest, double step);

// Half-sizes of a cell in pixels: a cell covers 2 x size + 1 pixels each way.
struct CellSize {
  int horizontal = 3;
  int vertical = 3;
  bool operator==(const CellSize&) const = default;
};

// The half-sizes, in a device's pixels, of cells of `size` widget pixels on a device of `ratio`
// device pixels to a widget pixel (2 on many high-density screens): the cell covers the device
// pixels its widget pixels cover, to the nearest odd count (halves down), so that it keeps a
// centre pixel. At a ratio of 1 the sizes stay as they are.
CellSize DeviceCellSize(CellSize size, double ratio);

// Full view: plot width / 256 and plot height / NRec, each rounded to the nearest pixel
// (halves up). A size below 1 is drawn as 1, so a small plot area never stops a load.
CellSize CellSizeFullView(int plotWidth, int plotHeight, int nrec);
// Zoomed view: plot width / bottom-axis span and plot height / left-axis span (a Y span of 1
// is one whole data set), rounded the same way and never below 1.
CellSize CellSizeZoomedView(int plotWidth, int plotHeight, double xSpan, double ySpan);

}  // namespace orrimap
