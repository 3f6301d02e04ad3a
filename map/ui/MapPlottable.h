#pragma once
// The intensity map as a picture of cells (gui/IndexImagePlottable.h): one row per record (row r
// is record r, numbered from 1), each row the 256 points of the map's grid, each cell a palette
// index 0..255 drawn through a 256-entry colour table. A cell is a filled
// rectangle of (2 x size + 1) pixels centred on its point, without outline; where cells overlap,
// a pixel shows the row whose line is nearest and, of it, the point whose column is nearest
// (map/map_raster.h). The marks of the spectral moments, when given, are written into the same
// image over the cells, laid out by the same rows' lines (map/moment_marks.h).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gui/IndexImagePlottable.h"
#include "map/map_geometry.h"
#include "map/map_raster.h"
#include "map/moment_marks.h"
#include "map/palette.h"

namespace orrimap {

// The colour row r (from 1) is drawn in until the cells are coloured, and the legend's: a few
// colours in turn, neighbouring rows in different ones.
QColor UncoloredRowColor(int r);

// A cell of the map: row r (1..RowCount()) and point index k (0-based, point k + 1).
struct MapCell {
  int row = 0;
  int index = 0;
  bool operator==(const MapCell&) const = default;
};

class MapPlottable : public IndexImagePlottable {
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

  // Places the rows on the grid `coords`: point p of row r at (CellX(coords, p), CellY(coords, r)).
  // Until then no cell is laid out, drawn or found.
  void PlaceRowsOnGrid(const MapCoordinates& coords);
  // Whether the rows are on a grid (and there are rows).
  bool IsFilled() const { return onGrid_; }

  // The colour table (the palette, 0x00BBGGRR) and the cells' palette indices, row by row, point
  // by point (cell (r, k) at (r - 1) x 256 + k). Neither repaints: the caller replots once.
  void SetColorTable(const Palette& palette);
  void SetCellIndices(std::vector<std::uint8_t> indices);
  // Whether the cells have been given their indices; until then each row is drawn in a colour
  // of its own (UncoloredRowColor), so that an uncoloured map still shows its rows.
  bool IsColored() const { return colored_; }

  // The marks of the spectral moments drawn over the cells (map/moment_marks.h): row r's at
  // marks[r - 1], one per row, or none at all (empty). New rows have none. Does not repaint.
  void SetMomentMarks(std::vector<std::optional<MomentMark>> marks);
  bool HasMomentMarks() const { return !marks_.empty(); }
  const std::vector<std::optional<MomentMark>>& MomentMarks() const { return marks_; }

  // The distance between neighbouring rows and between neighbouring points on the axes (0 until
  // the rows are on a grid): the full view reaches half of each beyond the outermost.
  double RowStep() const { return onGrid_ ? coords_.YStep : 0.0; }
  double PointStep() const { return onGrid_ ? coords_.XStep : 0.0; }

  // Half-sizes in pixels of every cell, the same whatever the plot area.
  void SetCellSize(CellSize size);
  // Half-sizes that follow the plot area: the full view's (CellSizeFullView) or a zoom's of these
  // axis spans (CellSizeZoomedView), worked out from the plot area of every layout of the chart
  // (on the screen after a resize, in a picture at its size), from `plotArea` until the next.
  void SizeCellsForFullView(QSize plotArea);
  void SizeCellsForZoom(QSize plotArea, double xSpan, double ySpan);
  // The half-sizes of the latest layout (or as given since).
  CellSize GetCellSize() const { return size_; }

  // Where the marks go in the layout of `area` at `ratio`: the frequency axis, and the rows' lines
  // as laid out.
  MarkGeometry MarkGeometryOf(const QRect& area, double ratio) const;

  // The cell drawn under a widget position, as laid out now; none outside the plot area.
  std::optional<MapCell> CellAt(const QPointF& pos) const;
  // The flat index a hit reports to the chart.
  static int FlatIndex(MapCell cell) { return (cell.row - 1) * kPoints + cell.index; }

  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  GridPixels LayOutPixels(const QRect& area, double ratio) const override;
  void WriteOverCells(const PixelRows& pixels, const GridPixels& layout, const QRect& area,
                      double ratio) const override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  // How the half-sizes are found: as given, or from each layout's plot area.
  struct CellSizing {
    enum class Rule { kGiven, kFullView, kZoom } rule = Rule::kGiven;
    double xSpan = 0, ySpan = 0;  // of the zoom
  };
  CellSize SizeFor(QSize plotArea) const;
  void ShowRowColors();

  int rows_ = 0;
  bool onGrid_ = false;
  bool colored_ = false;
  MapCoordinates coords_;
  std::vector<std::uint32_t> palette_ = std::vector<std::uint32_t>(256, 0u);
  std::vector<std::optional<MomentMark>> marks_;
  CellSizing sizing_;
  mutable CellSize size_;
  mutable std::vector<int> lines_;  // each row's line in the layout
};

}  // namespace orrimap
