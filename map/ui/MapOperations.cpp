#include "map/ui/MapOperations.h"

#include <algorithm>
#include <vector>

#include "data/spectrum_dataset.h"
#include "map/intensity_scaling.h"
#include "map/map_geometry.h"
#include "map/ui/MapPlottable.h"

namespace orrimap {

void CreateMapSeries(MapPlottable& map, const SpectrumDataSet& ds) { map.CreateRows(ds.NRec); }

void FillMap(MapPlottable& map, const SpectrumDataSet& ds) {
  // Point p of every row lies at the same X.
  const MapCoordinates coords = MapCoordinatesFor(ds.NHts);
  std::vector<double> xs(kPointsPerRecord);
  for (int p = 1; p <= kPointsPerRecord; ++p) xs[static_cast<std::size_t>(p - 1)] = CellX(coords, p);
  const int nrec = std::min<int>(ds.NRec, map.RowCount());
  for (int r = 1; r <= nrec; ++r) map.SetRowPoints(r, xs, CellY(coords, r));
  map.SetRowStep(coords.YStep);
}

bool SetCellColors(MapPlottable& map, const SpectrumDataSet& ds, const Palette& palette, const DisplayOptions& options) {
  if (map.RowCount() == 0 || map.PointCount(1) == 0) return false;  // no cell to colour
  const std::vector<ColorValue> colors = ComputeCellColors(ds, palette, options);
  if (colors.empty()) return false;
  map.SetCellColors(colors);
  return true;
}

void SizeCellsFullView(MapPlottable& map, const SpectrumDataSet& ds, QSize plotArea) {
  if (ds.NRec == 0) return;
  map.SetCellSize(CellSizeFullView(plotArea.width(), plotArea.height(), ds.NRec));
}

void SizeCellsZoomedView(MapPlottable& map, const SpectrumDataSet& ds, QSize plotArea, double xSpan,
                         double ySpan) {
  if (ds.NRec == 0) return;
  map.SetCellSize(CellSizeZoomedView(plotArea.width(), plotArea.height(), xSpan, ySpan));
}

}  // namespace orrimap
