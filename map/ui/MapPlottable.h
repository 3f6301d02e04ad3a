#pragma once
// The intensity map as one plottable holding a grid: one row per record ("series r" is row r,
// numbered from 1), each row the 256 points of the map's coordinates, each cell a palette index
// 0..255 drawn through a 256-entry colour table. A cell is a filled rectangle of (2 x size + 1)
// pixels centred on its point, without outline; where cells overlap, a pixel shows the row whose
// line is nearest and, of it, the point whose column is nearest (map/map_raster.h). Where the
// cells' pixels lie is worked out once for each layout (area, axes, cell size) and serves both
// the drawing and the look-up of the cell under the pointer; all cells are written into one
// image that is drawn in a single call, and the marks of the spectral moments, when given, into
// the same image over them, laid out by the same rows' lines (map/moment_marks.h).
#include <qcustomplot.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/map_geometry.h"
#include "map/map_raster.h"
#include "map/moment_marks.h"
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
  static constexpr int kMaxRows = 900;
  static constexpr int kPoints = 256;

  MapPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

  // Replaces all rows by `count` empty rows (0..kMaxRows), uncoloured, their cells of size 3 x 3.
  void CreateRows(int count);
  // Removes every row.
  void ReleaseRows();
  int RowCount() const { return rows_; }

  // Gives every row its 256 points on the grid `coords`: point p of row r at
  // (CellX(coords, p), CellY(coords, r)). Until then the rows hold no points.
  void FillRows(const MapCoordinates& coords);
  bool IsFilled() const { return filled_; }
  int PointCount(int r) const;
  double PointX(int r, int index) const;
  double PointY(int r, int index) const;

  // The colour table (the palette, 0x00BBGGRR) and the cells' palette indices, row by row, point
  // by point (cell (r, k) at (r - 1) x 256 + k). Neither repaints: the caller replots once.
  void SetColorTable(const Palette& palette);
  void SetCellIndices(std::vector<std::uint8_t> indices);
  // Whether the cells have been given their indices; until then each row is drawn in a colour
  // of its own, so that an uncoloured map still shows its rows.
  bool IsColored() const { return !indices_.empty(); }
  // The colour the cell is drawn in.
  QColor CellColor(int r, int index) const;
  QColor RowColor(int r) const;

  // The marks of the spectral moments drawn over the cells (map/moment_marks.h): row r's at
  // marks[r - 1], one per row, or none at all (empty). New rows have none. Does not repaint.
  void SetMomentMarks(std::vector<std::optional<MomentMark>> marks);
  bool HasMomentMarks() const { return !marks_.empty(); }
  const std::vector<std::optional<MomentMark>>& MomentMarks() const { return marks_; }

  // The distance between neighbouring rows and between neighbouring points on the axes (0 until
  // the rows are filled): the full view reaches half of each beyond the outermost.
  double RowStep() const { return filled_ ? coords_.YStep : 0.0; }
  double PointStep() const { return filled_ ? coords_.XStep : 0.0; }

  // Half-sizes in pixels of every cell.
  void SetCellSize(CellSize size) { size_ = size; }
  CellSize GetCellSize() const { return size_; }

  // Where the cells show: the plot area as the chart clips its layers, one pixel higher.
  QRect DrawArea() const;
  // The grid as laid out in `area` (widget pixels) on a device of `ratio` device pixels to a
  // widget pixel, relative to the area's top-left device pixel: what the drawing and the look-up
  // go by. Worked out again only when the layout has changed.
  const GridPixels& PixelLayout(const QRect& area, double ratio) const;
  // Where the marks go in that layout: the frequency axis, and the rows' lines as laid out.
  MarkGeometry MarkGeometryOf(const QRect& area, double ratio) const;

  // The cell drawn under a widget position, as laid out now; none outside the plot area.
  std::optional<MapCell> CellAt(const QPointF& pos) const;
  // The flat index a hit reports to the chart.
  static int FlatIndex(MapCell cell) { return (cell.row - 1) * kPoints + cell.index; }

  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  // What a layout depends on.
  struct LayoutKey {
    QRect area;
    double ratio = 0;
    QCPRange keys, values;
    CellSize size;
    int rows = 0;
    bool filled = false;
    float xOrigin = 0, xStep = 0, yOrigin = 0, yStep = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey KeyOf(const QRect& area, double ratio) const;
  GridColors Colors() const;

  int rows_ = 0;
  bool filled_ = false;
  MapCoordinates coords_;
  std::vector<std::uint8_t> indices_;
  std::array<std::uint32_t, 256> table_{};
  std::vector<std::uint32_t> rowColors_;
  std::vector<std::optional<MomentMark>> marks_;
  CellSize size_;
  mutable std::optional<LayoutKey> layoutKey_;
  mutable GridPixels layout_;
  mutable std::vector<int> lines_;  // each row's line in the layout
};

}  // namespace orrimap
