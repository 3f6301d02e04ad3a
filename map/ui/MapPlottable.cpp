#include "map/ui/MapPlottable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orrimap {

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

bool MapPlottable::CellPixels(double x, double y, const QRect& area, QRect& cell) const {
  const double px = mKeyAxis->coordToPixel(x);
  const double py = mValueAxis->coordToPixel(y);
  const int hw = size_.horizontal;
  const int hh = size_.vertical;
  // Far-off points (a deep zoom) are dropped before their pixel is rounded to an int.
  if (!(px >= area.left() - hw - 1.0 && px <= area.right() + hw + 1.0)) return false;
  if (!(py >= area.top() - hh - 1.0 && py <= area.bottom() + hh + 1.0)) return false;
  const int ix = qRound(px);
  const int iy = qRound(py);
  cell.setCoords(ix - hw, iy - hh, ix + hw, iy + hh);
  return true;
}

QRect MapPlottable::DrawArea() const {
  // The chart clips what its layers draw on the screen to the plot area moved up by one pixel:
  // the cells are drawn and found there, so that what is seen is what a click finds.
  return clipRect().translated(0, -1);
}

void MapPlottable::draw(QCPPainter* painter) {
  if (!mKeyAxis || !mValueAxis || rows_.empty()) return;
  const QRect area = DrawArea();
  if (area.isEmpty()) return;
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (!DrawByScanlines(image, area)) {
    image.fill(Qt::transparent);
    DrawCellByCell(image, area);
  }
  // Without antialiasing the image lands on whole pixels, where the hit test expects it.
  painter->setAntialiasing(false);
  painter->drawImage(area.topLeft(), image);
}

void MapPlottable::DrawCellByCell(QImage& image, const QRect& area) const {
  QRect cell;
  for (const Row& row : rows_) {
    const std::size_t n = row.x.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (!CellPixels(row.x[k], row.y[k], area, cell)) continue;
      const QRect visible = cell.intersected(area);
      if (visible.isEmpty()) continue;
      const QRgb c = row.color[k] == kNoColor ? row.own : row.color[k];
      const int left = visible.left() - area.left();
      const int width = visible.width();
      for (int yy = visible.top(); yy <= visible.bottom(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(yy - area.top()));
        std::fill_n(line + left, width, c);
      }
    }
  }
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

QRgb ColorOfCell(QRgb own, QRgb c) { return c == 0 ? own : c; }

// Writes a scanline from one row whose cell centres xs (relative to the line) never decrease:
// the cells from last to first, each only where no later cell lies, and nothing (transparent)
// where no cell lies. Every pixel is written once. Returns the pixels covered.
int FillLineFromOrderedRow(QRgb* out, int width, const int* xs, const QRgb* colors, QRgb own, int n, int hw) {
  int limit = width;  // pixels from here on are written
  int covered = 0;
  for (int k = n - 1; k >= 0 && limit > 0; --k) {
    const int x0 = xs[k] - hw;
    if (x0 >= limit) continue;  // under the later cells, or off the right
    const int hi = std::min(xs[k] + hw, limit - 1);
    if (hi < 0) break;  // this and every earlier cell lie off the left
    std::fill(out + hi + 1, out + limit, QRgb{0});
    const int lo = std::max(x0, 0);
    std::fill(out + lo, out + hi + 1, ColorOfCell(own, colors[k]));
    covered += hi - lo + 1;
    limit = lo;
  }
  std::fill(out, out + limit, QRgb{0});
  return covered;
}

// Adds a row's cells, from last to first, where the scanline is still uncovered (0).
int FillUncovered(QRgb* out, int width, const int* xs, const QRgb* colors, QRgb own, int n, int hw) {
  int covered = 0;
  for (int k = n - 1; k >= 0; --k) {
    const int lo = std::max(xs[k] - hw, 0);
    const int hi = std::min(xs[k] + hw, width - 1);
    const QRgb c = ColorOfCell(own, colors[k]);
    for (int x = lo; x <= hi; ++x) {
      if (out[x] == 0) {
        out[x] = c;
        ++covered;
      }
    }
  }
  return covered;
}
}  // namespace

bool MapPlottable::DrawByScanlines(QImage& image, const QRect& area) const {
  const int hw = size_.horizontal;
  const int hh = size_.vertical;
  const int width = area.width();
  // The rows that hold points, each a horizontal line; their screen rows never go down as the
  // row number goes up, so the rows over a scanline are one run of neighbours.
  std::vector<const Row*> rows;
  std::vector<int> py;
  std::vector<int> xsOf;  // which set of pixel columns each row uses
  std::vector<std::vector<int>> xsets;
  std::vector<bool> ordered;
  rows.reserve(rows_.size());
  for (const Row& row : rows_) {
    if (row.x.empty()) continue;
    const double y = row.y.front();
    for (double v : row.y)
      if (v != y) return false;
    const int p = PixelOf(mValueAxis->coordToPixel(y));
    if (!py.empty() && p > py.back()) return false;
    if (rows.empty() || row.x != rows.back()->x) {
      std::vector<int> xs(row.x.size());
      bool rising = true;
      for (std::size_t k = 0; k < row.x.size(); ++k) {
        xs[k] = PixelOf(mKeyAxis->coordToPixel(row.x[k])) - area.left();
        rising = rising && (k == 0 || xs[k] >= xs[k - 1]);
      }
      xsets.push_back(std::move(xs));
      ordered.push_back(rising);
    }
    rows.push_back(&row);
    py.push_back(p);
    xsOf.push_back(static_cast<int>(xsets.size()) - 1);
  }

  const int n = static_cast<int>(rows.size());
  int top = n - 1;   // the last row whose cells reach down to the scanline
  int bottom = n;    // the first row whose cells reach up to it
  int fullRow = -1;  // the row that alone filled the previous scanline
  const QRgb* previous = nullptr;
  for (int iy = 0; iy < area.height(); ++iy) {
    const int y = area.top() + iy;
    while (top >= 0 && py[static_cast<std::size_t>(top)] < y - hh) --top;
    while (bottom > 0 && py[static_cast<std::size_t>(bottom - 1)] <= y + hh) --bottom;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(iy));
    if (bottom > top) {  // no row reaches this scanline
      std::fill(out, out + width, QRgb{0});
      fullRow = -1;
      continue;
    }
    if (top == fullRow) {
      std::copy(previous, previous + width, out);
      previous = out;
      continue;
    }
    int covered = 0;
    for (int i = top; i >= bottom && covered < width; --i) {
      const Row& row = *rows[static_cast<std::size_t>(i)];
      const auto set = static_cast<std::size_t>(xsOf[static_cast<std::size_t>(i)]);
      const int* xs = xsets[set].data();
      const int count = static_cast<int>(row.x.size());
      if (i == top && ordered[set]) {
        covered = FillLineFromOrderedRow(out, width, xs, row.color.data(), row.own, count, hw);
      } else {
        if (i == top) std::fill(out, out + width, QRgb{0});
        covered += FillUncovered(out, width, xs, row.color.data(), row.own, count, hw);
      }
      if (i == top) fullRow = covered == width ? top : -1;
    }
    previous = out;
  }
  return true;
}

void MapPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  painter->fillRect(rect, rows_.empty() ? QColor(Qt::gray) : QColor::fromRgb(rows_.front().own));
}

std::optional<MapCell> MapPlottable::CellAt(const QPointF& pos) const {
  if (!mKeyAxis || !mValueAxis || rows_.empty()) return std::nullopt;
  const QRect area = DrawArea();
  const QPoint pixel(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
  if (!area.contains(pixel)) return std::nullopt;
  QRect cell;
  // Rows and points last to first: the first hit is the cell drawn on top.
  for (int r = RowCount(); r >= 1; --r) {
    const Row& row = rows_[static_cast<std::size_t>(r - 1)];
    for (int k = static_cast<int>(row.x.size()) - 1; k >= 0; --k) {
      const auto i = static_cast<std::size_t>(k);
      if (CellPixels(row.x[i], row.y[i], area, cell) && cell.contains(pixel)) return MapCell{r, k};
    }
  }
  return std::nullopt;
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
