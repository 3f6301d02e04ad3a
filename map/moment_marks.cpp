/*
 * Turns the moments of each record into coloured pixel spans and paints them over an image of the
 * map. Each record's shift and width become a mark in points; LayOutMarks places it on its row and
 * splits what runs over an end of the periodic axis. The resulting spans are sorted by line, which
 * the painting step relies on to find one line's spans by binary search. Clipping to the area
 * happens only when painting, so spans may lie partly or wholly outside it.
 */
#include "map/moment_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orrimap {

std::optional<MomentMark> MarkOfRecord(const RecordMoments& m, double pointStep) {
  if ((m.flags & (kNoSignal | kTooNarrow)) != 0) return std::nullopt;
  const MomentMark mark{m.dopplerShift / pointStep, m.spectralWidth / pointStep};
  // A pointStep of 0 divides to infinity or NaN and so ends here as no mark.
  if (!std::isfinite(mark.shift) || !std::isfinite(mark.width)) return std::nullopt;
  return mark;
}

std::vector<std::optional<MomentMark>> MarksOfRecords(std::span<const RecordMoments> moments,
                                                      double pointStep) {
  std::vector<std::optional<MomentMark>> marks;
  marks.reserve(moments.size());
  // Records without a mark keep an empty entry, so that index r still matches rowLines[r] in
  // LayOutMarks.
  for (const RecordMoments& m : moments) marks.push_back(MarkOfRecord(m, pointStep));
  return marks;
}

// Shift 120 and width 20 give 100..140; past 128.5 the rest goes on from the left, so the pieces
// are 100..128.5 and -127.5..-116.
BarPieces BarPiecesOf(const MomentMark& mark) {
  const double lo = mark.shift - mark.width;
  const double hi = mark.shift + mark.width;
  const double period = kFrequencyPeriod.upper - kFrequencyPeriod.lower;
  if (hi - lo >= period) return {{kFrequencyPeriod}, 1};
  if (hi > kFrequencyPeriod.upper)
    return {{AxisSpan{lo, kFrequencyPeriod.upper}, AxisSpan{kFrequencyPeriod.lower, hi - period}}, 2};
  if (lo < kFrequencyPeriod.lower)
    return {{AxisSpan{kFrequencyPeriod.lower, hi}, AxisSpan{lo + period, kFrequencyPeriod.upper}}, 2};
  return {{AxisSpan{lo, hi}}, 1};
}

double AxisPixels::Pixel(double coord) const {
  // As the chart's linear axis computes it, operation for operation, so that a mark lands in the
  // pixel where a cell of the same coordinate lands.
  const double size = upper - lower;
  if (!reversed) return (coord - lower) / size * length + start;
  return (upper - coord) / size * length + start;
}

double InFrequencyPeriod(double x) {
  const double period = kFrequencyPeriod.upper - kFrequencyPeriod.lower;
  return x - period * std::floor((x - kFrequencyPeriod.lower) / period);
}

// A row 12 lines high at thickness 1 gets a tick of 4, ends of 2 and a bar 3 lines below the row's
// line.
MarkHeights MarkHeightsOnRow(int rowHeight, int thickness) {
  const int t = std::max(thickness, 1);
  MarkHeights h;
  h.tick = std::clamp(rowHeight / 3, t, kMarkMostTick * t);
  h.ends = std::max(t, h.tick / 2);
  h.bar = rowHeight >= kMarkBarRowHeight * t;
  h.barOffset = h.bar ? std::max(t, rowHeight / 4) : 0;
  return h;
}

namespace {
// Lines top..bottom.
struct Lines {
  int top, bottom;
};
// `height` lines centred on `line` (one more below than above when even).
Lines Centred(int line, int height) {
  return {line - (height - 1) / 2, line - (height - 1) / 2 + height - 1};
}

// Both limits are inclusive. On a reversed axis left and right arrive swapped, hence the min and
// max.
void AddSpans(std::vector<MarkSpan>& spans, int left, int right, Lines lines) {
  for (int line = lines.top; line <= lines.bottom; ++line)
    spans.push_back({line, std::min(left, right), std::max(left, right), kMarkColor});
}

// The lines to the nearer of the neighbours' lines; a lone row is as high as it gets.
int RowHeight(std::span<const int> lines, std::size_t r) {
  int height = std::numeric_limits<int>::max();
  if (r > 0) height = std::min(height, std::abs(lines[r] - lines[r - 1]));
  if (r + 1 < lines.size()) height = std::min(height, std::abs(lines[r + 1] - lines[r]));
  return height;
}
}  // namespace

std::vector<MarkSpan> LayOutMarks(std::span<const std::optional<MomentMark>> marks, const MarkGeometry& g) {
  const int t = std::max(g.thickness, 1);
  // Widget pixel to device pixel first, then relative to the area's left edge.
  const auto column = [&g](double x) { return PixelContaining(g.x.Pixel(x) * g.ratio) - g.left; };
  // A tick `t` wide with its left column where x falls, as the bar's ends and the cells' columns.
  const auto tick = [&](std::vector<MarkSpan>& spans, double x, Lines lines) {
    const int left = column(x) - (t - 1) / 2;
    AddSpans(spans, left, left + t - 1, lines);
  };
  std::vector<MarkSpan> spans;
  const std::size_t rows = std::min(marks.size(), g.rowLines.size());
  for (std::size_t r = 0; r < rows; ++r) {
    if (!marks[r]) continue;
    const MomentMark& mark = *marks[r];
    const int line = g.rowLines[r];
    const MarkHeights h = MarkHeightsOnRow(RowHeight(g.rowLines, r), t);
    const BarPieces bar = BarPiecesOf(mark);
    // The bar lies below the row's line, within the row, clear of the cells' centres; the ticks
    // at its ends reach down to it.
    Lines ends = Centred(line, h.ends);
    if (h.bar) {
      const Lines barLines{line + h.barOffset, line + h.barOffset + t - 1};
      // With the row's line at 50, a height of 12 and thickness 1, the ends grow from 50..51 to
      // 50..53, the bar's line.
      ends.bottom = std::max(ends.bottom, barLines.bottom);
      for (int i = 0; i < bar.count; ++i) {
        const AxisSpan piece = bar.piece[static_cast<std::size_t>(i)];
        AddSpans(spans, column(piece.lower), column(piece.upper), barLines);
      }
    }
    // A bar of the whole period has no ends to mark; only the tick at the shift is added.
    const bool wholePeriod = bar.count == 1 && bar.piece[0] == kFrequencyPeriod;
    if (!wholePeriod) {
      tick(spans, InFrequencyPeriod(mark.shift - mark.width), ends);
      tick(spans, InFrequencyPeriod(mark.shift + mark.width), ends);
    }
    tick(spans, mark.shift, Centred(line, h.tick));
  }
  std::stable_sort(spans.begin(), spans.end(),
                   [](const MarkSpan& a, const MarkSpan& b) { return a.line < b.line; });
  return spans;
}

void RasterizeMarksLine(std::uint32_t* out, const GridPixels& layout, std::span<const MarkSpan> spans,
                        int y) {
  if (y < 0 || y >= layout.height || layout.rowOfLine[static_cast<std::size_t>(y)] < 0) return;
  const auto [first, last] =
      std::equal_range(spans.begin(), spans.end(), MarkSpan{y, 0, 0, 0},
                       [](const MarkSpan& a, const MarkSpan& b) { return a.line < b.line; });
  for (auto s = first; s != last; ++s) {
    const int left = std::max(s->left, 0);
    const int right = std::min(s->right, layout.width - 1);
    for (int x = left; x <= right; ++x)
      if (layout.pointOfColumn[static_cast<std::size_t>(x)] >= 0) out[x] = s->color;
  }
}

// The height is cut to the smaller of the two, but the width comes from the layout alone, so each
// image row must hold layout.width pixels.
void RasterizeMarks(const PixelRows& image, const GridPixels& layout, std::span<const MarkSpan> spans) {
  const int height = std::min(image.height, layout.height);
  for (int y = 0; y < height; ++y) RasterizeMarksLine(image.Line(y), layout, spans, y);
}

}  // namespace orrimap
