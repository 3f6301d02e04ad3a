#include "map/ui/MapPlottable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "map/map_raster.h"

namespace orrimap {

// The colours of the cells go to the raster as they are kept.
static_assert(std::is_same_v<QRgb, std::uint32_t>);

namespace {
// Each row has a colour of its own, used by cells that have not been coloured yet; neighbouring
// rows differ so that an uncoloured map still shows its rows.
constexpr QRgb kRowColors[] = {qRgb(255, 0, 0),   qRgb(0, 128, 0),   qRgb(0, 0, 255),   qRgb(255, 165, 0),
                               qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 0), qRgb(255, 0, 255),
                               qRgb(0, 0, 128),   qRgb(128, 0, 0),   qRgb(0, 255, 0),   qRgb(128, 128, 128)};

QRgb ToRgb(ColorValue c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

std::out_of_range NoRow(int r) {
  return std::out_of_range("map row " + std::to_string(r) + " does not exist");
}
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
  rows_.clear();
  rows_.resize(static_cast<std::size_t>(count));
  size_ = CellSize{};  // new rows start with cells of 3 x 3
  rowStep_ = 0.0;
  for (int i = 0; i < count; ++i)
    rows_[static_cast<std::size_t>(i)].own = kRowColors[i % std::size(kRowColors)];
}

void MapPlottable::ReleaseRows() { rows_.clear(); }

const MapPlottable::Row& MapPlottable::RowAt(int r) const {
  if (r < 1 || r > RowCount()) throw NoRow(r);
  return rows_[static_cast<std::size_t>(r - 1)];
}

MapPlottable::Row& MapPlottable::RowAt(int r) {
  if (r < 1 || r > RowCount()) throw NoRow(r);
  return rows_[static_cast<std::size_t>(r - 1)];
}

void MapPlottable::ClearRow(int r) {
  Row& row = RowAt(r);
  row.x.clear();
  row.y.clear();
  row.color.clear();
}

void MapPlottable::AddPoint(int r, double x, double y) {
  Row& row = RowAt(r);
  if (row.x.size() >= static_cast<std::size_t>(kPointsPerRecord))
    throw std::out_of_range("a map row holds at most 256 points");
  if (row.x.capacity() == 0) {
    row.x.reserve(kPointsPerRecord);
    row.y.reserve(kPointsPerRecord);
    row.color.reserve(kPointsPerRecord);
  }
  row.x.push_back(x);
  row.y.push_back(y);
  row.color.push_back(kNoColor);
}

void MapPlottable::SetRowPoints(int r, const std::vector<double>& xs, double y) {
  if (xs.size() > static_cast<std::size_t>(kPointsPerRecord))
    throw std::out_of_range("a map row holds at most 256 points");
  Row& row = RowAt(r);
  row.x = xs;
  row.y.assign(xs.size(), y);
  row.color.assign(xs.size(), kNoColor);
}

int MapPlottable::PointCount(int r) const { return static_cast<int>(RowAt(r).x.size()); }

double MapPlottable::PointX(int r, int index) const { return RowAt(r).x.at(static_cast<std::size_t>(index)); }

double MapPlottable::PointY(int r, int index) const { return RowAt(r).y.at(static_cast<std::size_t>(index)); }

void MapPlottable::SetPointColor(int r, int index, ColorValue color) {
  RowAt(r).color.at(static_cast<std::size_t>(index)) = ToRgb(color);
}

void MapPlottable::SetCellColors(const std::vector<ColorValue>& colors) {
  std::size_t at = 0;
  for (Row& row : rows_) {
    for (QRgb& c : row.color) {
      if (at >= colors.size()) throw std::out_of_range("fewer cell colours than map cells");
      c = ToRgb(colors[at++]);
    }
    // Rows hold 256 points each once filled; the colours of a row's missing points are skipped.
    at += static_cast<std::size_t>(kPointsPerRecord) - row.color.size();
  }
}

bool MapPlottable::HasOwnColor(int r, int index) const {
  return RowAt(r).color.at(static_cast<std::size_t>(index)) != kNoColor;
}

QColor MapPlottable::CellColor(int r, int index) const {
  const Row& row = RowAt(r);
  const QRgb c = row.color.at(static_cast<std::size_t>(index));
  return QColor::fromRgb(c == kNoColor ? row.own : c);
}

QColor MapPlottable::RowColor(int r) const { return QColor::fromRgb(RowAt(r).own); }

QRect MapPlottable::DrawArea() const {
  // The chart clips what its layers draw on the screen to the plot area moved up by one pixel:
  // the cells are drawn and found there, so that what is seen is what a click finds.
  return clipRect().translated(0, -1);
}

namespace {
// A pixel coordinate rounded as the cells are placed, kept far inside the int range for
// points far off the plot.
int PixelOf(double pixel) {
  constexpr double kFar = 1.0e8;
  if (!(pixel > -kFar)) return -static_cast<int>(kFar);
  if (!(pixel < kFar)) return static_cast<int>(kFar);
  return qRound(pixel);
}

// The line a Y pixel coordinate falls on: the area's lines run from its top edge at 0 to its
// bottom edge at its height, line i covering [i, i + 1). Rows evenly spread over the area, at
// least one line apart, so each fall on a line of their own, the outermost ones included.
int LineOf(double pixel) {
  constexpr double kFar = 1.0e8;
  if (!(pixel > -kFar)) return -static_cast<int>(kFar);
  if (!(pixel < kFar)) return static_cast<int>(kFar);
  return static_cast<int>(std::floor(pixel));
}
}  // namespace

// The cells' pixel centres relative to the draw area, row by row; the rows point into the
// columns and lines held here.
struct MapPlottable::PixelCentres {
  std::vector<std::vector<int>> columns;  // one set for each run of rows with the same X values
  std::vector<std::vector<int>> lines;    // one set for each row that is not level
  std::vector<RasterRow> rows;
};

MapPlottable::PixelCentres MapPlottable::CentresIn(const QRect& area, double ratio) const {
  // In the device's pixels: widget coordinates times the ratio, from the area's top-left pixel.
  const int left = qRound(area.left() * ratio);
  const int top = qRound(area.top() * ratio);
  PixelCentres centres;
  centres.columns.reserve(rows_.size());
  centres.lines.reserve(rows_.size());
  centres.rows.reserve(rows_.size());
  const Row* previous = nullptr;  // the last row that holds points
  for (const Row& row : rows_) {
    RasterRow& out = centres.rows.emplace_back();
    out.colors = row.color;
    out.own = row.own;
    if (row.x.empty()) continue;
    // Rows of a load share their X values: their columns are worked out once.
    if (previous == nullptr || row.x != previous->x) {
      std::vector<int>& xs = centres.columns.emplace_back(row.x.size());
      for (std::size_t k = 0; k < row.x.size(); ++k)
        xs[k] = PixelOf(mKeyAxis->coordToPixel(row.x[k]) * ratio) - left;
    }
    out.xs = centres.columns.back();
    previous = &row;
    const double y = row.y.front();
    if (std::all_of(row.y.begin(), row.y.end(), [y](double v) { return v == y; })) {
      out.y = LineOf(mValueAxis->coordToPixel(y) * ratio) - top;
      continue;
    }
    std::vector<int>& ys = centres.lines.emplace_back(row.y.size());
    for (std::size_t k = 0; k < row.y.size(); ++k)
      ys[k] = LineOf(mValueAxis->coordToPixel(row.y[k]) * ratio) - top;
    out.ys = ys;
  }
  return centres;
}

void MapPlottable::draw(QCPPainter* painter) {
  if (!mKeyAxis || !mValueAxis || rows_.empty()) return;
  const QRect area = DrawArea();
  if (area.isEmpty()) return;
  // The cells are written at the pixels of the device painted on: a screen of a device pixel
  // ratio of 2 gets them at its full resolution, laid out as at a ratio of 1.
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QSize devicePixels(static_cast<int>(std::ceil(area.width() * ratio)),
                           static_cast<int>(std::ceil(area.height() * ratio)));
  QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  const PixelCentres centres = CentresIn(area, ratio);
  const PixelRows pixels{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                         image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb))};
  RasterizeCells(pixels, centres.rows, DeviceCellSize(size_, ratio));
  // Without antialiasing the image lands on whole pixels, where the hit test expects it.
  painter->setAntialiasing(false);
  painter->drawImage(area.topLeft(), image);
}

void MapPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->fillRect(rect, rows_.empty() ? QColor(Qt::gray) : QColor::fromRgb(rows_.front().own));
}

std::optional<MapCell> MapPlottable::CellAt(const QPointF& pos) const {
  if (!mKeyAxis || !mValueAxis || rows_.empty()) return std::nullopt;
  const QRect area = DrawArea();
  const QPoint pixel(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
  if (!area.contains(pixel)) return std::nullopt;
  // The cell the device pixel under the pointer is drawn in, found by the rule that draws it,
  // at the ratio the chart paints the screen at.
  const double ratio = mParentPlot ? mParentPlot->bufferDevicePixelRatio() : 1.0;
  const PixelCentres centres = CentresIn(area, ratio);
  const int x = static_cast<int>(std::floor(pos.x() * ratio)) - qRound(area.left() * ratio);
  const int y = static_cast<int>(std::floor(pos.y() * ratio)) - qRound(area.top() * ratio);
  const std::optional<RasterCell> hit = CellAtPixel(centres.rows, DeviceCellSize(size_, ratio), x, y);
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
}  // namespace

QCPRange MapPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
  QCPRange range;
  foundRange = false;
  for (const Row& row : rows_) {
    for (double x : row.x) {
      if (!InDomain(x, inSignDomain)) continue;
      if (!foundRange) {
        range = QCPRange(x, x);
        foundRange = true;
      } else {
        range.expand(x);
      }
    }
  }
  return range;
}

QCPRange MapPlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                     const QCPRange& inKeyRange) const {
  const bool restrictKeys = inKeyRange != QCPRange();
  QCPRange range;
  foundRange = false;
  for (const Row& row : rows_) {
    for (std::size_t k = 0; k < row.y.size(); ++k) {
      if (restrictKeys && !inKeyRange.contains(row.x[k])) continue;
      const double y = row.y[k];
      if (!InDomain(y, inSignDomain)) continue;
      if (!foundRange) {
        range = QCPRange(y, y);
        foundRange = true;
      } else {
        range.expand(y);
      }
    }
  }
  return range;
}

}  // namespace orrimap
