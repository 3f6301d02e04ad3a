#pragma once
// A picture of cells on a chart, for every grid of cells the windows and the pictures draw (the
// map, the campaign's sections; the map's colour bar draws through the same image functions): a
// grid of cells, each an index into a colour table, written into one image at the pixels of the
// device painted on (raster/index_raster.h) and drawn in a single call. Where the cells' pixels
// lie is the picture's own rule (LayOutPixels); it is worked out once for each layout (area,
// device pixel ratio, axes, and whatever the picture says has changed) and serves both the
// drawing and the look-up of the cell under the pointer, so that a click, a hover or a read-out
// names the cell drawn there.
#include <qcustomplot.h>

#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "raster/index_raster.h"

namespace orrimap {

// The device pixels a widget area covers on a device of `ratio` device pixels to a widget
// pixel: its top-left pixel rounded, its size rounded up.
QRect DevicePixels(const QRect& area, double ratio);
// An image of the device pixels of `area`, to write cells into (every pixel: it is not cleared)
// and draw over the area.
QImage AreaImage(const QRect& area, double ratio);
PixelRows PixelRowsOf(QImage& image);
// Draws such an image at the area's top-left, on whole device pixels (without antialiasing the
// image lands on whole pixels, where the look-up expects it).
void DrawAreaImage(QCPPainter* painter, const QRect& area, const QImage& image);

class IndexImagePlottable : public QCPAbstractPlottable {
  Q_OBJECT
 public:
  IndexImagePlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // The cells, `columns` to a row, row by row (cell (r, k) at r x columns + k), each an index
  // into the colour table. Neither repaints: the caller replots once.
  void SetCells(std::vector<std::uint8_t> indices, int columns);
  void SetCells(std::vector<std::uint16_t> indices, int columns);
  void ClearCells();
  bool HasCells() const { return rows_ > 0 && columns_ > 0; }
  int CellRows() const { return rows_; }
  int CellColumns() const { return columns_; }
  // The colours, 0xAARRGGBB with premultiplied alpha (0: transparent). An index beyond the table
  // is drawn transparent.
  void SetColorTable(std::vector<std::uint32_t> table);
  // The colour cell (row, column) is drawn in (0-based).
  std::uint32_t CellArgb(int row, int column) const;

  // Where the cells show: the plot area as the chart clips its layers, one pixel higher.
  QRect DrawArea() const;
  // The grid as laid out in `area` (widget pixels) on a device of `ratio` device pixels to a
  // widget pixel, relative to the area's top-left device pixel: what the drawing and the look-up
  // go by. Worked out again only when the layout has changed.
  const GridPixels& PixelLayout(const QRect& area, double ratio) const;

  // The cell drawn under a widget position, as laid out now on the screen; none outside the area.
  std::optional<RasterCell> CellUnder(const QPointF& pos) const;
  // The grid column drawn under widget column x, and the grid row under widget line y; -1 for
  // none.
  int ColumnUnder(double x) const;
  int RowUnder(double y) const;

  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

 protected:
  // The picture's rule: the layout of its grid in `area` at `ratio`, as wide and as high as
  // DevicePixels(area, ratio).
  virtual GridPixels LayOutPixels(const QRect& area, double ratio) const = 0;
  // What the picture writes over its cells before the image is drawn; nothing unless overridden.
  virtual void WriteOverCells(const PixelRows& image, const GridPixels& layout, const QRect& area,
                              double ratio) const;
  // To be called when what the picture's layout goes by has changed, beyond the area, the ratio
  // and the axes' ranges.
  void InvalidateLayout() { ++generation_; }

  void draw(QCPPainter* painter) override;

 private:
  // What a layout depends on.
  struct LayoutKey {
    QRect area;
    double ratio = 0;
    QCPRange keys, values;
    bool keysReversed = false, valuesReversed = false;
    unsigned long long generation = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  // The device pixel under a widget position, relative to the top-left device pixel of `area`.
  static QPoint DevicePixelUnder(const QPointF& pos, const QRect& area, double ratio);
  double ScreenRatio() const;
  template <typename Index>
  void TakeCells(std::vector<Index> indices, int columns);

  std::variant<std::vector<std::uint8_t>, std::vector<std::uint16_t>> indices_;
  int rows_ = 0;
  int columns_ = 0;
  unsigned maxIndex_ = 0;
  std::vector<std::uint32_t> table_;
  unsigned long long generation_ = 0;
  mutable std::optional<LayoutKey> layoutKey_;
  mutable GridPixels layout_;
};

}  // namespace orrimap
