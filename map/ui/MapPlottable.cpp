/*
 * Holds a grid of rows by kPoints colour-indexed cells and works out the device pixel on which
 * each column and row falls. Rows are created in colours of their own, then placed on coordinates
 * and given palette indices; creating or releasing rows undoes both. Each layout derives the cell
 * size again from the stored sizing rule and leaves the rows' pixel lines in lines_, from which
 * the moment marks are placed. Rows and points count from 1 in coordinates and results, but from 0
 * in the arrays.
 */
#include "map/ui/MapPlottable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace orrimap {

namespace {
// Each row has a colour of its own, used while the cells have not been coloured; neighbouring
// rows differ so that an uncoloured map still shows its rows.
constexpr QRgb kRowColors[] = {qRgb(255, 0, 0),   qRgb(0, 128, 0),   qRgb(0, 0, 255),   qRgb(255, 165, 0),
                               qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 0), qRgb(255, 0, 255),
                               qRgb(0, 0, 128),   qRgb(128, 0, 0),   qRgb(0, 255, 0),   qRgb(128, 128, 128)};
constexpr std::size_t kRowColorCount = std::size(kRowColors);

// Row r's entry (from 0) of the table of the rows' colours.
std::size_t RowColorEntry(int r0) { return static_cast<std::size_t>(r0) % kRowColorCount; }
}  // namespace

// The twelve colours repeat, so row 13 takes entry 12 % 12 = 0 and is red like row 1. The row
// number is not compared with the rows a map holds.
QColor UncoloredRowColor(int r) {
  if (r < 1) throw std::out_of_range("map row " + std::to_string(r) + " does not exist");
  return QColor::fromRgb(kRowColors[RowColorEntry(r - 1)]);
}

MapPlottable::MapPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis) : IndexImagePlottable(keyAxis, valueAxis) {
  setName(QStringLiteral("map"));
  setSelectable(QCP::stSingleData);
}

// The indices written here are entries of kRowColors, not of a palette, so cells and colour table
// have to be replaced together.
void MapPlottable::ShowRowColors() {
  // Every cell of row r in the row's own colour.
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(rows_) * kPoints);
  for (int r = 0; r < rows_; ++r)
    std::fill_n(indices.begin() + static_cast<std::ptrdiff_t>(r) * kPoints, kPoints,
                static_cast<std::uint8_t>(RowColorEntry(r)));
  SetCells(std::move(indices), kPoints);
  // Calling the base class directly leaves palette_ untouched, so a palette given earlier is still
  // there when SetCellIndices installs it.
  IndexImagePlottable::SetColorTable(
      std::vector<std::uint32_t>(std::begin(kRowColors), std::end(kRowColors)));
}

void MapPlottable::CreateRows(int count) {
  // Thrown before any member changes, so a refused count leaves the present rows as they were.
  if (count < 0 || count > kMaxRows) throw std::out_of_range("the map holds at most 900 rows");
  // Set before ShowRowColors, which sizes its index array by rows_.
  rows_ = count;
  onGrid_ = false;
  colored_ = false;
  marks_.clear();
  SetCellSize(CellSize{});  // new rows start with cells of 3 x 3
  ShowRowColors();
}

void MapPlottable::ReleaseRows() {
  rows_ = 0;
  onGrid_ = false;
  colored_ = false;
  marks_ = {};
  ClearCells();
  InvalidateLayout();
}

void MapPlottable::PlaceRowsOnGrid(const MapCoordinates& coords) {
  coords_ = coords;
  // A map without rows stays off the grid, so it reports no axis ranges and lays out no columns.
  onGrid_ = rows_ > 0;
  InvalidateLayout();
}

void MapPlottable::SetColorTable(const Palette& palette) {
  const ArgbTable table = ArgbTableOf(palette);
  palette_.assign(table.begin(), table.end());
  // Uncoloured cells still index the rows' own colours; applying the palette to them would show
  // entries 0 to 11 of it instead.
  if (colored_) IndexImagePlottable::SetColorTable(palette_);
}

void MapPlottable::SetCellIndices(std::vector<std::uint8_t> indices) {
  // Indices run row by row, kPoints to a row, so point p of row r is at (r - 1) * kPoints + p - 1.
  if (indices.size() != static_cast<std::size_t>(rows_) * kPoints)
    throw std::out_of_range("the map's cells take one palette index each");
  SetCells(std::move(indices), kPoints);
  IndexImagePlottable::SetColorTable(palette_);
  colored_ = true;
}

// An empty vector removes the marks. The layout stays valid, since marks are placed over it at
// each drawing.
void MapPlottable::SetMomentMarks(std::vector<std::optional<MomentMark>> marks) {
  if (!marks.empty() && marks.size() != static_cast<std::size_t>(rows_))
    throw std::out_of_range("the map takes one moments' mark (or none) per row");
  marks_ = std::move(marks);
}

void MapPlottable::SetCellSize(CellSize size) {
  sizing_ = CellSizing{};
  size_ = size;
  InvalidateLayout();
}

void MapPlottable::SizeCellsForFullView(QSize plotArea) {
  // The rule has to be stored before SizeFor reads it, and it stays so that later layouts can size
  // the cells from their own area.
  sizing_ = CellSizing{CellSizing::Rule::kFullView};
  size_ = SizeFor(plotArea);
  InvalidateLayout();
}

void MapPlottable::SizeCellsForZoom(QSize plotArea, double xSpan, double ySpan) {
  sizing_ = CellSizing{CellSizing::Rule::kZoom, xSpan, ySpan};
  size_ = SizeFor(plotArea);
  InvalidateLayout();
}

// For a given size the area is ignored and size_ comes back unchanged, so assigning the result to
// size_ is harmless under that rule.
CellSize MapPlottable::SizeFor(QSize plotArea) const {
  switch (sizing_.rule) {
    case CellSizing::Rule::kFullView:
      return CellSizeFullView(plotArea.width(), plotArea.height(), rows_);
    case CellSizing::Rule::kZoom:
      return CellSizeZoomedView(plotArea.width(), plotArea.height(), sizing_.xSpan, sizing_.ySpan);
    case CellSizing::Rule::kGiven:
      break;
  }
  return size_;
}

// Although const, this updates size_ and lines_, which later calls read. Off the grid, both
// columns and lines are empty.
GridPixels MapPlottable::LayOutPixels(const QRect& area, double ratio) const {
  // The cells follow the plot area they are laid out in, on the screen and in every picture.
  size_ = SizeFor(area.size());
  // In the device's pixels: widget coordinates times the ratio, from the area's top-left pixel.
  const QRect device = DevicePixels(area, ratio);
  std::vector<int> columns;
  std::vector<int>& lines = lines_;
  lines.clear();
  if (onGrid_) {
    // Positions are scaled to device pixels and then made relative to the area: with a ratio of 2
    // and a device left of 100, widget x 60 gives 120 - 100, about column 20.
    columns.resize(kPoints);
    for (int k = 0; k < kPoints; ++k)
      columns[static_cast<std::size_t>(k)] =
          PixelContaining(mKeyAxis->coordToPixel(CellX(coords_, k + 1)) * ratio) - device.left();
    lines.resize(static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r)
      lines[static_cast<std::size_t>(r)] =
          PixelContaining(mValueAxis->coordToPixel(CellY(coords_, r + 1)) * ratio) - device.top();
  }
  return LayOutGrid(columns, lines, DeviceCellSize(size_, ratio), device.width(), device.height());
}

// PixelLayout has to run before lines_ is copied. The row lines are relative to the area's top,
// while left is an absolute device pixel and the axis rectangle stays in widget coordinates, with
// the ratio passed beside it.
MarkGeometry MapPlottable::MarkGeometryOf(const QRect& area, double ratio) const {
  PixelLayout(area, ratio);  // the rows' lines as the cells are laid out
  MarkGeometry g;
  const QRect axisRect = mKeyAxis->axisRect()->rect();
  g.x = AxisPixels{mKeyAxis->range().lower, mKeyAxis->range().upper, static_cast<double>(axisRect.left()),
                   static_cast<double>(axisRect.width()), mKeyAxis->rangeReversed()};
  g.ratio = ratio;
  g.left = qRound(area.left() * ratio);
  g.rowLines = lines_;
  // A ratio of 1.25 gives one pixel and 2 gives two; the lower bound keeps marks visible when a
  // small ratio rounds to 0.
  g.thickness = std::max(1, qRound(ratio));
  return g;
}

void MapPlottable::WriteOverCells(const PixelRows& pixels, const GridPixels& layout, const QRect& area,
                                  double ratio) const {
  if (HasMomentMarks()) RasterizeMarks(pixels, layout, LayOutMarks(marks_, MarkGeometryOf(area, ratio)));
}

void MapPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->fillRect(rect, rows_ == 0 ? QColor(Qt::gray) : UncoloredRowColor(1));
}

std::optional<MapCell> MapPlottable::CellAt(const QPointF& pos) const {
  const std::optional<RasterCell> hit = CellUnder(pos);
  // No cell under the position is an ordinary result, passed on as an empty optional.
  if (!hit) return std::nullopt;
  return MapCell{hit->row + 1, hit->index};
}

namespace {
// Zero belongs to neither signed domain, as a logarithmic axis cannot show it; NaN and infinities
// are refused in every domain.
bool InDomain(double v, QCP::SignDomain d) {
  if (!std::isfinite(v)) return false;
  if (d == QCP::sdPositive) return v > 0;
  if (d == QCP::sdNegative) return v < 0;
  return true;
}

// The span of the values of an axis of the grid within a sign domain.
template <typename Value>
QCPRange SpanIn(int count, Value value, QCP::SignDomain d, bool& found) {
  QCPRange range;
  found = false;
  for (int i = 1; i <= count; ++i) {
    const double v = value(i);
    if (!InDomain(v, d)) continue;
    // The first accepted value seeds the range. A default range is 0 to 0, so expanding it with 5
    // and 9 would give 0 to 9 instead of 5 to 9.
    if (!found) range = QCPRange(v, v);
    range.expand(v);
    found = true;
  }
  return range;
}
}  // namespace

// Spans the points' X values alone, with no margin for the width of the outer cells.
QCPRange MapPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
  foundRange = false;
  if (!onGrid_) return QCPRange();
  return SpanIn(
      kPoints, [this](int p) { return static_cast<double>(CellX(coords_, p)); }, inSignDomain, foundRange);
}

QCPRange MapPlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                     const QCPRange& inKeyRange) const {
  foundRange = false;
  if (!onGrid_) return QCPRange();
  // A default key range means no restriction. Otherwise all rows share the same X values, so
  // either every row counts or none does: with X from -10 to 10, a key range of 12 to 20 finds
  // nothing. The test relies on X growing with the point number.
  if (inKeyRange != QCPRange() &&
      !(inKeyRange.lower <= CellX(coords_, kPoints) && inKeyRange.upper >= CellX(coords_, 1)))
    return QCPRange();
  return SpanIn(
      rows_, [this](int r) { return static_cast<double>(CellY(coords_, r)); }, inSignDomain, foundRange);
}

}  // namespace orrimap
