#pragma once
// The marks of the spectral moments on the map. On the row of each record with a signal: a
// mark at its Doppler shift and a bar of one spectral width either side, in the map's frequency
// coordinate (x = point - 128, in points). The Doppler axis is periodic: a bar that runs over
// one end of the map goes on from the other end. In pixels, a mark is drawn over the cells in
// black with a white outline, so that one of the two stands out on any colour of any colour
// set, and only where a cell lies, so that the marks follow the cells' layout (rows, points,
// zoom, axes) and no mark shows beside the map.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "map/map_geometry.h"
#include "map/map_raster.h"
#include "moments/spectral_moments.h"

namespace orrimap {

// A record's mark, in points.
struct MomentMark {
  double shift = 0.0;
  double width = 0.0;
  bool operator==(const MomentMark&) const = default;
};

// The mark of a record whose moments were computed with `pointStep` (shift and width are
// divided by it): none where there is no signal, the region is too narrow, or the shift or the
// width is not a finite number.
std::optional<MomentMark> MarkOfRecord(const RecordMoments& m, double pointStep);
// The marks of records 1..n, record r's at r - 1.
std::vector<std::optional<MomentMark>> MarksOfRecords(std::span<const RecordMoments> moments,
                                                      double pointStep);

// One period of the frequency axis, half a point beyond points 1 and 256: the map's full view.
inline constexpr AxisSpan kFrequencyPeriod{-127.5, 128.5};

// The bar shift +- width within one period: one piece, or two when it runs over an end (the
// second piece goes on from the other end); the whole period when the bar is wider than one.
struct BarPieces {
  std::array<AxisSpan, 2> piece{};
  int count = 0;
};
BarPieces BarPiecesOf(const MomentMark& mark);

// A linear axis as the chart maps a coordinate to a widget pixel: the axis range, the axis
// rectangle's first pixel and its length along the axis.
struct AxisPixels {
  double lower = 0.0;
  double upper = 1.0;
  double start = 0.0;
  double length = 0.0;
  bool reversed = false;
  double Pixel(double coord) const;
};

// Where the marks go in the pixels of the map's area, as the cells are laid out there.
struct MarkGeometry {
  AxisPixels x;               // the frequency axis
  double ratio = 1.0;         // device pixels to a widget pixel
  int left = 0;               // the area's left edge, in device pixels
  std::vector<int> rowLines;  // the line of row r at r - 1, relative to the area's top
  int thickness = 1;          // of a mark and of its outline, in device pixels
};

// Pixels [left, right] of one line in one colour.
struct MarkSpan {
  int line = 0;
  int left = 0;
  int right = 0;
  std::uint32_t color = 0;
  bool operator==(const MarkSpan&) const = default;
};

inline constexpr std::uint32_t kMarkColor = 0xFF000000u;         // black
inline constexpr std::uint32_t kMarkOutlineColor = 0xFFFFFFFFu;  // white
// The mark at the shift reaches this many thicknesses above and below the row's line.
inline constexpr int kMarkHalfHeight = 3;

// The marks as spans, line by line, row r's mark at marks[r - 1]: on each line the outlines of
// every mark first, then the marks, so that no outline covers a neighbour's mark.
std::vector<MarkSpan> LayOutMarks(std::span<const std::optional<MomentMark>> marks, const MarkGeometry& g);

// Writes the spans into the image laid out as `layout`, at the pixels where a cell lies.
void RasterizeMarks(const PixelRows& image, const GridPixels& layout, std::span<const MarkSpan> spans);
// The same for line y alone, into `out` (layout.width pixels).
void RasterizeMarksLine(std::uint32_t* out, const GridPixels& layout, std::span<const MarkSpan> spans, int y);

}  // namespace orrimap
