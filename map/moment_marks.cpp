/*
 * Turns spectral moments into marks measured in points, lays these out as horizontal pixel spans,
 * and writes the spans over the cells. LayOutMarks does the placing once for a given geometry. Its
 * order is what the drawing relies on: spans sorted by line can be found by binary search, and
 * within a line a later span overwrites an earlier one. The marks must be written after the cells,
 * or the cells would cover them.
 */
#include "map/moment_marks.h"

#include <algorithm>
#include <cmath>

namespace orrimap {

std::optional<MomentMark> MarkOfRecord(const RecordMoments& m, double pointStep) {
  if ((m.flags & (kNoSignal | kTooNarrow)) != 0) return std::nullopt;
  const MomentMark mark{m.dopplerShift / pointStep, m.spectralWidth / pointStep};
  // Also drops the mark when pointStep is 0, as the division then gives infinity or NaN.
  if (!std::isfinite(mark.shift) || !std::isfinite(mark.width)) return std::nullopt;
  return mark;
}

std::vector<std::optional<MomentMark>> MarksOfRecords(std::span<const RecordMoments> moments,
                                                      double pointStep) {
  std::vector<std::optional<MomentMark>> marks;
  marks.reserve(moments.size());
  // A record without a mark still takes a slot, so positions keep matching the rows.
  for (const RecordMoments& m : moments) marks.push_back(MarkOfRecord(m, pointStep));
  return marks;
}

// Shift 120 and width 20 span 100..140, past 128.5, and give 100..128.5 and -127.5..-116. Testing
// the full period first means that at most one end can be overrun afterwards. One period is added
// or taken off once, so the split holds for a shift that itself lies within the period.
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

namespace {
struct Rect {
  int left, right, top, bottom;
  Rect Grown(int by) const { return {left - by, right + by, top - by, bottom + by}; }
};

void AddSpans(std::vector<MarkSpan>& spans, const Rect& r, std::uint32_t color) {
  for (int line = r.top; line <= r.bottom; ++line) spans.push_back({line, r.left, r.right, color});
}
}  // namespace

std::vector<MarkSpan> LayOutMarks(std::span<const std::optional<MomentMark>> marks, const MarkGeometry& g) {
  const int t = std::max(g.thickness, 1);
  // The floor is taken in the device's own pixels, and the area's left edge is subtracted
  // afterwards; the ratio must be applied before the floor, or marks would move only in whole
  // widget pixels.
  const auto column = [&g](double x) { return PixelContaining(g.x.Pixel(x) * g.ratio) - g.left; };
  std::vector<Rect> cores;
  std::vector<MarkSpan> outlines;
  std::vector<MarkSpan> insides;
  const std::size_t rows = std::min(marks.size(), g.rowLines.size());
  for (std::size_t r = 0; r < rows; ++r) {
    if (!marks[r]) continue;
    const int line = g.rowLines[r];
    // Centres the bar on the row's line: thickness 3 covers one line either side, thickness 2 the
    // line and the one below.
    const int top = line - (t - 1) / 2;
    cores.clear();
    const BarPieces bar = BarPiecesOf(*marks[r]);
    for (int i = 0; i < bar.count; ++i) {
      const int a = column(bar.piece[static_cast<std::size_t>(i)].lower);
      const int b = column(bar.piece[static_cast<std::size_t>(i)].upper);
      // On a reversed axis the lower coordinate lies to the right, hence the min and max.
      cores.push_back({std::min(a, b), std::max(a, b), top, top + t - 1});
    }
    const int centre = column(marks[r]->shift) - (t - 1) / 2;
    // With thickness 1 the upright mark runs from line - 3 to line + 3, and its outline one pixel
    // further each way.
    cores.push_back({centre, centre + t - 1, top - kMarkHalfHeight * t, top + t - 1 + kMarkHalfHeight * t});
    for (const Rect& c : cores) {
      AddSpans(outlines, c.Grown(t), kMarkOutlineColor);
      AddSpans(insides, c, kMarkColor);
    }
  }
  // Line by line, the outlines before the marks; within each, rows in order.
  std::vector<MarkSpan> spans = std::move(outlines);
  // Taken before the insides are appended: it is the border between the two groups for the sorts
  // and the merge.
  const auto outlineCount = static_cast<std::ptrdiff_t>(spans.size());
  spans.insert(spans.end(), insides.begin(), insides.end());
  std::stable_sort(spans.begin(), spans.begin() + outlineCount,
                   [](const MarkSpan& a, const MarkSpan& b) { return a.line < b.line; });
  std::stable_sort(spans.begin() + outlineCount, spans.end(),
                   [](const MarkSpan& a, const MarkSpan& b) { return a.line < b.line; });
  // The merge is stable and takes the first group first on equal lines, which puts the outlines
  // under the marks.
  std::inplace_merge(spans.begin(), spans.begin() + outlineCount, spans.end(),
                     [](const MarkSpan& a, const MarkSpan& b) { return a.line < b.line; });
  return spans;
}

void RasterizeMarksLine(std::uint32_t* out, const GridPixels& layout, std::span<const MarkSpan> spans,
                        int y) {
  if (y < 0 || y >= layout.height || layout.rowOfLine[static_cast<std::size_t>(y)] < 0) return;
  // Only the line is compared, so the probe's other fields do not matter.
  const auto [first, last] =
      std::equal_range(spans.begin(), spans.end(), MarkSpan{y, 0, 0, 0},
                       [](const MarkSpan& a, const MarkSpan& b) { return a.line < b.line; });
  for (auto s = first; s != last; ++s) {
    // Spans are laid out without regard to the area's edges and are cut to them here.
    const int left = std::max(s->left, 0);
    const int right = std::min(s->right, layout.width - 1);
    for (int x = left; x <= right; ++x)
      if (layout.pointOfColumn[static_cast<std::size_t>(x)] >= 0) out[x] = s->color;
  }
}

// Only the height is limited to the image, so each image line needs room for layout.width pixels.
void RasterizeMarks(const PixelRows& image, const GridPixels& layout, std::span<const MarkSpan> spans) {
  const int height = std::min(image.height, layout.height);
  for (int y = 0; y < height; ++y) RasterizeMarksLine(image.Line(y), layout, spans, y);
}

}  // namespace orrimap
