#include "map/ui/MapPlottable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace orrimap {

// The colours of the cells go to the raster as they are kept.
static_assert(std::is_same_v<QRgb, std::uint32_t>);

namespace {
// Each row has a colour of its own, used while the cells have not been coloured; neighbouring
// rows differ so that an uncoloured map still shows its rows.
constexpr QRgb kRowColors[] = {qRgb(255, 0, 0),   qRgb(0, 128, 0),   qRgb(0, 0, 255),   qRgb(255, 165, 0),
                               qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 0), qRgb(255, 0, 255),
                               qRgb(0, 0, 128),   qRgb(128, 0, 0),   qRgb(0, 255, 0),   qRgb(128, 128, 128)};
}  // namespace

MapPlottable::MapPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPAbstractPlottable(keyAxis, valueAxis) {
  setName(QStringLiteral("map"));
  setPen(Qt::NoPen);
  setBrush(Qt::NoBrush);
  setAntialiasedFill(false);
  setAntialiasedScatters(false);
  setSelectable(QCP::stSingleData);
}

void MapPlottable::CreateRows(int count) {
  if (count < 0 || count > kMaxRows) throw std::out_of_range("the map holds at most 900 rows");
  rows_ = count;
  filled_ = false;
  indices_.clear();
  marks_.clear();
  size_ = CellSize{};  // new rows start with cells of 3 x 3
  rowColors_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    rowColors_[static_cast<std::size_t>(i)] = kRowColors[i % std::size(kRowColors)];
}

void MapPlottable::ReleaseRows() {
  rows_ = 0;
  filled_ = false;
  indices_ = {};
  marks_ = {};
  rowColors_ = {};
}

void MapPlottable::FillRows(const MapCoordinates& coords) {
  coords_ = coords;
  filled_ = rows_ > 0;
}

namespace {
std::out_of_range NoCell(int r, int index) {
  return std::out_of_range("map cell " + std::to_string(r) + "/" + std::to_string(index) + " does not exist");
}
}  // namespace

int MapPlottable::PointCount(int r) const {
  if (r < 1 || r > rows_) throw std::out_of_range("map row " + std::to_string(r) + " does not exist");
  return filled_ ? kPoints : 0;
}

double MapPlottable::PointX(int r, int index) const {
  if (index < 0 || index >= PointCount(r)) throw NoCell(r, index);
  return CellX(coords_, index + 1);
}

double MapPlottable::PointY(int r, int index) const {
  if (index < 0 || index >= PointCount(r)) throw NoCell(r, index);
  return CellY(coords_, r);
}

void MapPlottable::SetColorTable(const Palette& palette) { table_ = ArgbTableOf(palette); }

void MapPlottable::SetCellIndices(std::vector<std::uint8_t> indices) {
  if (indices.size() != static_cast<std::size_t>(rows_) * kPoints)
    throw std::out_of_range("the map's cells take one palette index each");
  indices_ = std::move(indices);
}

void MapPlottable::SetMomentMarks(std::vector<std::optional<MomentMark>> marks) {
  if (!marks.empty() && marks.size() != static_cast<std::size_t>(rows_))
    throw std::out_of_range("the map takes one moments' mark (or none) per row");
  marks_ = std::move(marks);
}

QColor MapPlottable::CellColor(int r, int index) const {
  if (r < 1 || r > rows_ || index < 0 || index >= kPoints) throw NoCell(r, index);
  if (!IsColored()) return RowColor(r);
  return QColor::fromRgb(
      table_[indices_[static_cast<std::size_t>(r - 1) * kPoints + static_cast<std::size_t>(index)]]);
}

QColor MapPlottable::RowColor(int r) const {
  if (r < 1 || r > rows_) throw std::out_of_range("map row " + std::to_string(r) + " does not exist");
  return QColor::fromRgb(rowColors_[static_cast<std::size_t>(r - 1)]);
}

QRect MapPlottable::DrawArea() const {
  // The chart clips what its layers draw on the screen to the plot area moved up by one pixel:
  // the cells are drawn and found there, so that what is seen is what a click finds.
  return clipRect().translated(0, -1);
}

MapPlottable::LayoutKey MapPlottable::KeyOf(const QRect& area, double ratio) const {
  return LayoutKey{area,    ratio,           mKeyAxis->range(), mValueAxis->range(), size_,        rows_,
                   filled_, coords_.XOrigin, coords_.XStep,     coords_.YOrigin,     coords_.YStep};
}

const GridPixels& MapPlottable::PixelLayout(const QRect& area, double ratio) const {
  const LayoutKey key = KeyOf(area, ratio);
  if (layoutKey_ == key) return layout_;
  // In the device's pixels: widget coordinates times the ratio, from the area's top-left pixel.
  const int left = qRound(area.left() * ratio);
  const int top = qRound(area.top() * ratio);
  const int width = static_cast<int>(std::ceil(area.width() * ratio));
  const int height = static_cast<int>(std::ceil(area.height() * ratio));
  std::vector<int> columns;
  std::vector<int>& lines = lines_;
  lines.clear();
  if (filled_) {
    columns.resize(kPoints);
    for (int k = 0; k < kPoints; ++k)
      columns[static_cast<std::size_t>(k)] =
          PixelContaining(mKeyAxis->coordToPixel(CellX(coords_, k + 1)) * ratio) - left;
    lines.resize(static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r)
      lines[static_cast<std::size_t>(r)] =
          PixelContaining(mValueAxis->coordToPixel(CellY(coords_, r + 1)) * ratio) - top;
  }
  layout_ = LayOutGrid(columns, lines, DeviceCellSize(size_, ratio), width, height);
  layoutKey_ = key;
  return layout_;
}

MarkGeometry MapPlottable::MarkGeometryOf(const QRect& area, double ratio) const {
  PixelLayout(area, ratio);  // the rows' lines as the cells are laid out
  MarkGeometry g;
  const QRect axisRect = mKeyAxis->axisRect()->rect();
  g.x = AxisPixels{mKeyAxis->range().lower, mKeyAxis->range().upper, static_cast<double>(axisRect.left()),
                   static_cast<double>(axisRect.width()), mKeyAxis->rangeReversed()};
  g.ratio = ratio;
  g.left = qRound(area.left() * ratio);
  g.rowLines = lines_;
  g.thickness = std::max(1, qRound(ratio));
  return g;
}

GridColors MapPlottable::Colors() const {
  return GridColors{indices_, kPoints, IsColored() ? &table_ : nullptr, rowColors_};
}

void MapPlottable::draw(QCPPainter* painter) {
  if (!mKeyAxis || !mValueAxis || !filled_) return;
  const QRect area = DrawArea();
  if (area.isEmpty()) return;
  // The cells are written at the pixels of the device painted on: a screen of a device pixel
  // ratio of 2 gets them at its full resolution, laid out as at a ratio of 1.
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const GridPixels& layout = PixelLayout(area, ratio);
  QImage image(QSize(layout.width, layout.height), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  const PixelRows pixels{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                         image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb))};
  RasterizeGrid(pixels, layout, Colors());
  if (HasMomentMarks()) RasterizeMarks(pixels, layout, LayOutMarks(marks_, MarkGeometryOf(area, ratio)));
  // Without antialiasing the image lands on whole pixels, where the hit test expects it.
  painter->setAntialiasing(false);
  painter->drawImage(area.topLeft(), image);
}

void MapPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->fillRect(rect, rows_ == 0 ? QColor(Qt::gray) : RowColor(1));
}

std::optional<MapCell> MapPlottable::CellAt(const QPointF& pos) const {
  if (!mKeyAxis || !mValueAxis || !filled_) return std::nullopt;
  const QRect area = DrawArea();
  const QPoint pixel(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
  if (!area.contains(pixel)) return std::nullopt;
  // The cell the device pixel under the pointer is drawn in, found in the layout that draws it,
  // at the ratio the chart paints the screen at.
  const double ratio = mParentPlot ? mParentPlot->bufferDevicePixelRatio() : 1.0;
  const int x = static_cast<int>(std::floor(pos.x() * ratio)) - qRound(area.left() * ratio);
  const int y = static_cast<int>(std::floor(pos.y() * ratio)) - qRound(area.top() * ratio);
  const std::optional<RasterCell> hit = CellAtPixel(PixelLayout(area, ratio), x, y);
  if (!hit) return std::nullopt;
  return MapCell{hit->row + 1, hit->index};
}

double MapPlottable::selectTest(const QPointF& pos, bool onlySelectable, QVariant* details) const {
  if (onlySelectable && mSelectable == QCP::stNone) return -1;
  const std::optional<MapCell> hit = CellAt(pos);
  if (!hit) return -1;
  if (details) {
    const int flat = FlatIndex(*hit);
    details->setValue(QCPDataSelection(QCPDataRange(flat, flat + 1)));
  }
  return 0;
}

namespace {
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
    if (!found) range = QCPRange(v, v);
    range.expand(v);
    found = true;
  }
  return range;
}
}  // namespace

QCPRange MapPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
  foundRange = false;
  if (!filled_) return QCPRange();
  return SpanIn(
      kPoints, [this](int p) { return static_cast<double>(CellX(coords_, p)); }, inSignDomain, foundRange);
}

QCPRange MapPlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                     const QCPRange& inKeyRange) const {
  foundRange = false;
  if (!filled_) return QCPRange();
  if (inKeyRange != QCPRange() &&
      !(inKeyRange.lower <= CellX(coords_, kPoints) && inKeyRange.upper >= CellX(coords_, 1)))
    return QCPRange();
  return SpanIn(
      rows_, [this](int r) { return static_cast<double>(CellY(coords_, r)); }, inSignDomain, foundRange);
}

}  // namespace orrimap
