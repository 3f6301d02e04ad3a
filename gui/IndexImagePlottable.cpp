/*
 * Turns a grid of colour-table indices into one image at the resolution of the device painted on,
 * and tells which cell lies under a widget position. Painting and look-ups both go through
 * PixelLayout, which keeps the last result of LayOutPixels together with the key it was worked out
 * for. Cells and colours can be set in either order, since they meet only in draw and CellArgb.
 * One layout is kept at a time, so a paint at another area or ratio replaces it and the next
 * look-up on the screen lays out again.
 */
#include "gui/IndexImagePlottable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace orrimap {

// The colours go to the raster as they are kept.
static_assert(std::is_same_v<QRgb, std::uint32_t>);

// With a fractional ratio both roundings matter: left 3 and width 5 at a ratio of 1.5 give left 5
// (4.5 rounded) and width 8 (7.5 rounded up). DevicePixelUnder rounds the origin the same way, so
// image columns and look-ups count from the same pixel.
QRect DevicePixels(const QRect& area, double ratio) {
  return QRect(qRound(area.left() * ratio), qRound(area.top() * ratio),
               static_cast<int>(std::ceil(area.width() * ratio)),
               static_cast<int>(std::ceil(area.height() * ratio)));
}

QImage AreaImage(const QRect& area, double ratio) {
  // Not cleared: the raster writes every pixel of its layout, the cells and the pixels between.
  QImage image(DevicePixels(area, ratio).size(), QImage::Format_ARGB32_Premultiplied);
  // Makes the painter take the image as size / ratio widget pixels; without it an image for a
  // ratio of 2 would be drawn twice as wide and high as the area.
  image.setDevicePixelRatio(ratio);
  return image;
}

// The result borrows the image's memory, so the image has to outlive it. The last member is the
// step from line to line in pixels, not bytes, as QImage may pad its lines.
PixelRows PixelRowsOf(QImage& image) {
  return PixelRows{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                   image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb))};
}

void DrawAreaImage(QCPPainter* painter, const QRect& area, const QImage& image) {
  painter->setAntialiasing(false);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(area.topLeft(), image);
}

IndexImagePlottable::IndexImagePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis) {
  setPen(Qt::NoPen);
  setBrush(Qt::NoBrush);
  setAntialiased(false);
  setAntialiasedFill(false);
  setAntialiasedScatters(false);
}

template <typename Index>
void IndexImagePlottable::TakeCells(std::vector<Index> indices, int columns) {
  // Checked before any member changes, so a throw leaves the former grid whole. With 256 columns,
  // 512 indices make 2 rows and 500 throw; 0 columns are accepted only with no indices.
  if (columns < 0 || (columns == 0 && !indices.empty()) ||
      (columns > 0 && indices.size() % static_cast<std::size_t>(columns) != 0))
    throw std::out_of_range("a grid of cells takes whole rows");
  // Found once here so that draw can compare a single number with the table's size. This and the
  // row count must be taken before the indices are moved away.
  maxIndex_ = indices.empty() ? 0u : static_cast<unsigned>(*std::max_element(indices.begin(), indices.end()));
  rows_ = columns > 0 ? static_cast<int>(indices.size() / static_cast<std::size_t>(columns)) : 0;
  columns_ = columns;
  indices_ = std::move(indices);
}

void IndexImagePlottable::SetCells(std::vector<std::uint8_t> indices, int columns) {
  TakeCells(std::move(indices), columns);
}

void IndexImagePlottable::SetCells(std::vector<std::uint16_t> indices, int columns) {
  TakeCells(std::move(indices), columns);
}

void IndexImagePlottable::ClearCells() {
  // With no rows or columns HasCells turns false, which stops draw and CellUnder. ColumnUnder and
  // RowUnder do not ask HasCells and go on answering from the picture's layout.
  indices_ = std::vector<std::uint8_t>{};
  rows_ = 0;
  columns_ = 0;
  maxIndex_ = 0;
}

void IndexImagePlottable::SetColorTable(std::vector<std::uint32_t> table) { table_ = std::move(table); }

std::uint32_t IndexImagePlottable::CellArgb(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
    throw std::out_of_range("no such cell in the grid");
  const std::size_t at =
      static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  const unsigned index =
      std::visit([at](const auto& indices) { return static_cast<unsigned>(indices[at]); }, indices_);
  // The same rule as the padding in draw: with a table of 8 colours, index 9 gives 0, transparent.
  return index < table_.size() ? table_[index] : 0u;
}

QRect IndexImagePlottable::DrawArea() const {
  // The chart clips what its layers draw on the screen to the plot area moved up by one pixel:
  // the cells are drawn and found there, so that what is seen is what a click finds.
  return clipRect().translated(0, -1);
}

// The key holds neither the grid's size nor its cells, so a picture whose layout goes by them has
// to call InvalidateLayout when they change. Both axes are dereferenced untested; callers check
// them first. The reference returned is to the kept layout, which a later call with another key
// overwrites.
const GridPixels& IndexImagePlottable::PixelLayout(const QRect& area, double ratio) const {
  const LayoutKey key{area,
                      ratio,
                      mKeyAxis->range(),
                      mValueAxis->range(),
                      mKeyAxis->rangeReversed(),
                      mValueAxis->rangeReversed(),
                      generation_};
  if (layoutKey_ == key) return layout_;
  layout_ = LayOutPixels(area, ratio);
  // Stored after the layout, so that if LayOutPixels throws, the old key still stands with the old
  // layout.
  layoutKey_ = key;
  return layout_;
}

double IndexImagePlottable::ScreenRatio() const {
  return mParentPlot ? mParentPlot->bufferDevicePixelRatio() : 1.0;
}

// Scales first and floors after: x 10.6 at a ratio of 1.5 falls in device pixel 15, and with the
// area's left at 3 (4.5, rounded to 5) that is image column 10.
QPoint IndexImagePlottable::DevicePixelUnder(const QPointF& pos, const QRect& area, double ratio) {
  // The device pixel under the pointer, at the ratio the chart paints the screen at.
  return QPoint(static_cast<int>(std::floor(pos.x() * ratio)) - qRound(area.left() * ratio),
                static_cast<int>(std::floor(pos.y() * ratio)) - qRound(area.top() * ratio));
}

std::optional<RasterCell> IndexImagePlottable::CellUnder(const QPointF& pos) const {
  if (!mKeyAxis || !mValueAxis || !HasCells()) return std::nullopt;
  const QRect area = DrawArea();
  // Floored rather than just cast, because a cast cuts towards zero: -0.5 would become 0 and count
  // as inside an area that starts there.
  if (!area.contains(QPoint(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())))))
    return std::nullopt;
  const double ratio = ScreenRatio();
  const QPoint at = DevicePixelUnder(pos, area, ratio);
  return CellAtPixel(PixelLayout(area, ratio), at.x(), at.y());
}

int IndexImagePlottable::ColumnUnder(double x) const {
  if (!mKeyAxis || !mValueAxis) return -1;
  const QRect area = DrawArea();
  const int column = static_cast<int>(std::floor(x));
  // QRect::right() is the last pixel inside (left + width - 1), hence the strict comparison.
  if (column < area.left() || column > area.right()) return -1;
  const double ratio = ScreenRatio();
  const GridPixels& layout = PixelLayout(area, ratio);
  // Only the x of the result is used; the area's top merely fills the point.
  const int at = DevicePixelUnder(QPointF(x, area.top()), area, ratio).x();
  // Rounding can put a position inside the area just outside the image: x 3.0 at a ratio of 1.5
  // with left 3 gives 4 - 5 = -1, so the bounds are tested before the vector is read.
  return at >= 0 && at < layout.width ? layout.pointOfColumn[static_cast<std::size_t>(at)] : -1;
}

int IndexImagePlottable::RowUnder(double y) const {
  if (!mKeyAxis || !mValueAxis) return -1;
  const QRect area = DrawArea();
  const int line = static_cast<int>(std::floor(y));
  if (line < area.top() || line > area.bottom()) return -1;
  const double ratio = ScreenRatio();
  const GridPixels& layout = PixelLayout(area, ratio);
  const int at = DevicePixelUnder(QPointF(area.left(), y), area, ratio).y();
  // The bounds test serves the same rounding case as in ColumnUnder, here for lines.
  return at >= 0 && at < layout.height ? layout.rowOfLine[static_cast<std::size_t>(at)] : -1;
}

// A distance for QCustomPlot: 0 is a direct hit and -1 none, so there are no near misses.
double IndexImagePlottable::selectTest(const QPointF& pos, bool onlySelectable, QVariant* details) const {
  if (onlySelectable && mSelectable == QCP::stNone) return -1;
  const std::optional<RasterCell> hit = CellUnder(pos);
  if (!hit) return -1;
  if (details) {
    // The cell's place in the row-by-row order: row 2, index 5 of 256 columns is 517. The range's
    // end is exclusive, so 517 to 518 selects one cell.
    const int flat = hit->row * columns_ + hit->index;
    details->setValue(QCPDataSelection(QCPDataRange(flat, flat + 1)));
  }
  return 0;
}

void IndexImagePlottable::WriteOverCells(const PixelRows&, const GridPixels&, const QRect&, double) const {}

void IndexImagePlottable::draw(QCPPainter* painter) {
  if (!mKeyAxis || !mValueAxis || !HasCells()) return;
  const QRect area = DrawArea();
  if (area.isEmpty()) return;
  // The cells are written at the pixels of the device painted on: a screen of a device pixel
  // ratio of 2 gets them at its full resolution, laid out as at a ratio of 1.
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const GridPixels& layout = PixelLayout(area, ratio);
  if (layout.runs.empty()) return;  // no cell falls in the area
  // Every index lies within the table that is drawn: entries the table lacks are transparent.
  std::vector<std::uint32_t> padded;
  std::span<const std::uint32_t> table = table_;
  // A highest index of 9 with 8 colours needs 10 entries. The copy is padded and table_ stays as
  // it was set; padded is declared outside this block because the span still points into it while
  // the cells are written.
  if (maxIndex_ >= table_.size()) {
    padded = table_;
    padded.resize(maxIndex_ + 1u, 0u);
    table = padded;
  }
  QImage image = AreaImage(area, ratio);
  const PixelRows pixels = PixelRowsOf(image);
  // The index width is chosen once for the whole image, not cell by cell.
  std::visit(
      [&](const auto& indices) {
        using Index = typename std::decay_t<decltype(indices)>::value_type;
        RasterizeGrid(pixels, layout, GridCells<Index>{indices, columns_, table});
      },
      indices_);
  // Has to come between the cells and the drawing: earlier the cells would cover it, later it
  // would not reach the painter.
  WriteOverCells(pixels, layout, area, ratio);
  DrawAreaImage(painter, area, image);
}

}  // namespace orrimap
