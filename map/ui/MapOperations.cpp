/*
 * Steps that pass a data set's counts, indices and marks on to the map plottable. CreateMapRows
 * has to come first, because placing, colouring and marking compare the map's row count with the
 * data set or the moments.
 */
#include "map/ui/MapOperations.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "data/spectrum_dataset.h"
#include "map/intensity_scaling.h"
#include "map/map_geometry.h"
#include "map/moment_marks.h"
#include "map/ui/MapPlottable.h"

namespace orrimap {

void CreateMapRows(MapPlottable& map, const SpectrumDataSet& ds) { map.CreateRows(ds.NRec); }

void FillMap(MapPlottable& map, const SpectrumDataSet& ds) {
  if (map.RowCount() != ds.NRec) return;  // rows of another data set
  map.PlaceRowsOnGrid(MapCoordinatesFor(ds.NHts));
}

bool SetCellColors(MapPlottable& map, const SpectrumDataSet& ds, const Palette& palette,
                   const DisplayOptions& options) {
  // Checked before the indices are computed; a mismatched count would otherwise make
  // SetCellIndices throw.
  if (map.RowCount() != ds.NRec || !map.IsFilled()) return false;  // no cell to colour
  std::vector<std::uint8_t> indices = ComputePaletteIndices(ds, options);
  if (indices.empty()) return false;
  // The table goes first: on uncoloured cells it is only stored, and SetCellIndices then installs
  // it together with the new indices.
  map.SetColorTable(palette);
  map.SetCellIndices(std::move(indices));
  return true;
}

void SetMomentMarks(MapPlottable& map, std::span<const RecordMoments> moments, double pointStep) {
  // Dropping the old marks keeps another data set's moments off these rows.
  if (moments.size() != static_cast<std::size_t>(map.RowCount())) {
    map.SetMomentMarks({});
    return;
  }
  map.SetMomentMarks(MarksOfRecords(moments, pointStep));
}

void SizeCellsFullView(MapPlottable& map, const SpectrumDataSet& ds, QSize plotArea) {
  if (ds.NRec == 0) return;
  map.SizeCellsForFullView(plotArea);
}

void SizeCellsZoomedView(MapPlottable& map, const SpectrumDataSet& ds, QSize plotArea, double xSpan,
                         double ySpan) {
  if (ds.NRec == 0) return;
  map.SizeCellsForZoom(plotArea, xSpan, ySpan);
}

}  // namespace orrimap
