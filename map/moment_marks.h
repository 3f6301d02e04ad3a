#pragma once
// The marks of the spectral moments on the map. On the row of each record with a signal (its
// echo): a mark at its Doppler shift and one spectral width either side, in the map's frequency
// coordinate (x = point - 128, in points). The Doppler axis is periodic: a mark that runs over
// one end of the map goes on from the other end. In pixels a mark is thin, so that the spectra
// stay visible beneath it, and sized by its row's height: an upright tick at the shift of a third
// of the row's height (one pixel at the least, a few at the most), smaller ticks at one width
// either side, and, once a row is tall enough that a one-pixel line takes little of it, that line
// from one end to the other. It is drawn in one colour that stands apart from every colour of
// every colour set, and only where a cell lies, so that the marks follow the cells' layout (rows,
// points, zoom, axes) and no mark shows beside the map. No mark reaches the line of another row.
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
// x folded into one period (kFrequencyPeriod, its upper end excluded).
double InFrequencyPeriod(double x);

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
  int thickness = 1;          // of a mark's line and ticks, in device pixels
};

// Pixels [left, right] of one line in one colour.
struct MarkSpan {
  int line = 0;
  int left = 0;
  int right = 0;
  std::uint32_t color = 0;
  bool operator==(const MarkSpan&) const = default;
};

// Magenta, which no colour set comes near: every colour of every set lies at least 180 from it
// in RGB (black and white, each a colour of some set, lie 0 from one).
inline constexpr std::uint32_t kMarkColor = 0xFFFF00FFu;

// A row's height: the lines to the nearer of its neighbours' lines. The tick at the shift: a
// third of the row's height, one thickness at the least and kMarkMostTick thicknesses at the
// most; the ticks at the ends half as high (one thickness at the least).
inline constexpr int kMarkMostTick = 8;
// The line between the ends is drawn on rows of at least this many thicknesses, a quarter of the
// row's height (one thickness at the least) below the row's line, where it leaves the cells'
// centres to show; the ticks at the ends then reach down to it.
inline constexpr int kMarkBarRowHeight = 8;

// The heights of the parts of a mark on a row `rowHeight` lines high (thickness `thickness`).
struct MarkHeights {
  int tick = 1;
  int ends = 1;
  bool bar = false;
  int barOffset = 0;  // lines from the row's line down to the bar's first line
  bool operator==(const MarkHeights&) const = default;
};
MarkHeights MarkHeightsOnRow(int rowHeight, int thickness);

// The marks as spans, line by line, row r's mark at marks[r - 1]: the ticks at the shift and at
// shift +- width folded into one period (none at the ends of a bar of the whole period), centred
// on the row's line, and the line of the bar's pieces below it on rows tall enough for it.
std::vector<MarkSpan> LayOutMarks(std::span<const std::optional<MomentMark>> marks, const MarkGeometry& g);

// Writes the spans into the image laid out as `layout`, at the pixels where a cell lies.
void RasterizeMarks(const PixelRows& image, const GridPixels& layout, std::span<const MarkSpan> spans);
// The same for line y alone, into `out` (layout.width pixels).
void RasterizeMarksLine(std::uint32_t* out, const GridPixels& layout, std::span<const MarkSpan> spans, int y);

}  // namespace orrimap
