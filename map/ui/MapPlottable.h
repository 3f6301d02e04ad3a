#pragma once
// The intensity map as one plottable: one row of cells per record ("series r" is row r,
// numbered from 1), each cell a filled rectangle of (2 x size + 1) pixels centred on its point,
// without outline. Where cells of several rows overlap, a pixel shows the row whose line is
// nearest (of rows equally near, the later); within a row the later point covers the earlier
// (map/map_raster.h). All cells are written into one image that is drawn in a single call: a
// map of 900 x 256 cells stays fast to repaint.
#include <qcustomplot.h>

#include <optional>
#include <vector>

#include "map/map_geometry.h"
#include "map/palette.h"

namespace orrimap {

// A cell of the map: row r (1..RowCount()) and point index k (0-based, point k + 1).
struct MapCell {
  int row = 0;
  int index = 0;
  bool operator==(const MapCell&) const = default;
};

class MapPlottable : public QCPAbstractPlottable {
  Q_OBJECT
 public:
  MapPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Replaces all rows by `count` empty rows (0..kMaxRows), their cells of size 3 x 3.
  void CreateRows(int count);
  // Removes every row.
  void ReleaseRows();
  int RowCount() const { return static_cast<int>(rows_.size()); }

  // Points of row r. A row holds at most 256 points; a point added without a colour of its
  // own is drawn in the row's own colour.
  void ClearRow(int r);
  void AddPoint(int r, double x, double y);
  // Replaces the points of row r by points at xs, all at height y, without colours of their own.
  void SetRowPoints(int r, const std::vector<double>& xs, double y);
  int PointCount(int r) const;
  double PointX(int r, int index) const;
  double PointY(int r, int index) const;
  // Colour of one cell (0x00BBGGRR), and of all cells at once, row by row, point by point
  // (cell (r, k) at (r - 1) x 256 + k). Neither repaints: the caller replots once.
  void SetPointColor(int r, int index, ColorValue color);
  void SetCellColors(const std::vector<ColorValue>& colors);
  // The colour the cell is drawn in: its own, or the row's when it has none yet.
  QColor CellColor(int r, int index) const;
  bool HasOwnColor(int r, int index) const;
  QColor RowColor(int r) const;

  // The Y distance between neighbouring rows (0 until a load's rows are filled): the full view
  // reaches half of it beyond the first and the last row.
  void SetRowStep(double step) { rowStep_ = step; }
  double RowStep() const { return rowStep_; }

  // Half-sizes in pixels of every cell.
  void SetCellSize(CellSize size) { size_ = size; }
  CellSize GetCellSize() const { return size_; }

  // The topmost drawn cell under a widget position, as laid out now; none outside the plot area.
  std::optional<MapCell> CellAt(const QPointF& pos) const;
  // The flat index a hit reports to the chart.
  static int FlatIndex(MapCell cell) { return (cell.row - 1) * kPointsPerRecord + cell.index; }

  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

  static constexpr int kMaxRows = 900;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  struct Row {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<QRgb> color;  // kNoColor: the row's own colour
    QRgb own = 0;
  };
  static constexpr QRgb kNoColor = 0;  // every real colour is opaque

  // Where the cells show: the plot area as the chart clips its layers, one pixel higher.
  QRect DrawArea() const;
  const Row& RowAt(int r) const;
  Row& RowAt(int r);
  // The pixel centres of the cells in the draw area, as the raster of the map takes them, in
  // the pixels of a device of `ratio` device pixels to a widget pixel.
  struct PixelCentres;
  PixelCentres CentresIn(const QRect& area, double ratio) const;

  std::vector<Row> rows_;
  CellSize size_;
  double rowStep_ = 0.0;
};

}  // namespace orrimap
