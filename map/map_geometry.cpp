/*
 * Converts between the map's three scales: records and points, chart coordinates, and whole
 * pixels. The grid functions turn a record or point number into a coordinate and back, working in
 * extended precision and narrowing only the result. The size functions turn plot dimensions into
 * half-sizes. Each float-to-integer conversion is bounded first, because casting NaN or an
 * out-of-range value is undefined.
 */
#include "map/map_geometry.h"

#include <cmath>

namespace orrimap {

namespace {
// Quotient rounded to the nearest whole pixel, halves up, never below one pixel.
int RoundedSize(long double quotient) {
  // A plot 700 pixels wide gives 700 / 256 = 2.73, plus 0.5 is 3.23, so 3. A zero span gives
  // infinity, which ends at the upper cap.
  long double size = std::trunc(quotient + 0.5L);
  if (!(size >= 1.0L)) return 1;  // also catches NaN
  if (size > 1.0e6L) return 1000000;
  return static_cast<int>(size);
}
}  // namespace

int PixelContaining(double pixel) {
  constexpr double kFar = 1.0e8;
  if (!(pixel > -kFar)) return -static_cast<int>(kFar);
  if (!(pixel < kFar)) return static_cast<int>(kFar);
  // Floor, not a cast: -0.5 belongs to pixel -1, while a cast would put it in pixel 0.
  return static_cast<int>(std::floor(pixel));
}

void MapCoordinates::SetHeights(int nhts) {
  YStep = static_cast<float>(1.0L / static_cast<long double>(nhts));
}

MapCoordinates MapCoordinatesFor(int nhts) {
  MapCoordinates c;
  if (nhts >= 1) c.SetHeights(nhts);
  return c;
}

float CellX(const MapCoordinates& c, int point) {
  return static_cast<float>(static_cast<long double>(point - 1) * c.XStep + c.XOrigin);
}

float CellY(const MapCoordinates& c, int record) {
  return static_cast<float>(static_cast<long double>(record - 1) * c.YStep + c.YOrigin);
}

std::uint16_t RecordFromY(const MapCoordinates& c, double y) {
  // Inverts CellY. With YStep 0.25, y = 0.5 gives 2 + 1.5 = 3.5, so record 3. A result of 0 means
  // below the first record.
  long double r = (static_cast<long double>(y) - c.YOrigin) / c.YStep + 1.0L + 0.5L;
  r = std::trunc(r);
  if (!(r >= 0.0L)) return 0;
  if (r > 65535.0L) return 65535;
  return static_cast<std::uint16_t>(r);
}

AxisSpan FullViewSpan(double lowest, double highest, double step) {
  if (!(step > 0.0)) return {lowest, highest};
  return {lowest - step / 2.0, highest + step / 2.0};
}

namespace {
// Half-size 3 at ratio 2: 7 x 2 = 14 device pixels, h = ceil(6.5 - 0.5) = 6, a cell of 13.
int DeviceHalfSize(int half, double ratio) {
  // (2 x half + 1) widget pixels hold that many times `ratio` device pixels; a cell of
  // 2 x h + 1 of them comes nearest at h = ((2 x half + 1) x ratio - 1) / 2, halves down.
  const long double h = std::ceil(((2.0L * half + 1.0L) * ratio - 1.0L) / 2.0L - 0.5L);
  if (!(h >= 0.0L)) return 0;
  if (h > 1.0e6L) return 1000000;
  return static_cast<int>(h);
}
}  // namespace

CellSize DeviceCellSize(CellSize size, double ratio) {
  return {DeviceHalfSize(size.horizontal, ratio), DeviceHalfSize(size.vertical, ratio)};
}

CellSize CellSizeFullView(int plotWidth, int plotHeight, int nrec) {
  CellSize s;
  s.horizontal = RoundedSize(static_cast<long double>(plotWidth) / 256.0L);
  s.vertical = RoundedSize(nrec > 0 ? static_cast<long double>(plotHeight) / nrec : 0.0L);
  return s;
}

CellSize CellSizeZoomedView(int plotWidth, int plotHeight, double xSpan, double ySpan) {
  CellSize s;
  s.horizontal = RoundedSize(static_cast<long double>(plotWidth) / static_cast<long double>(xSpan));
  s.vertical = RoundedSize(static_cast<long double>(plotHeight) / static_cast<long double>(ySpan));
  return s;
}

}  // namespace orrimap
