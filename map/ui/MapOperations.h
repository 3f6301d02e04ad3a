#pragma once
// The map's steps of a load and of Apply, on the map plottable: creating the rows, placing them
// on the grid of the data set's heights, giving the cells their palette indices and the map its
// colour table, sizing the cells for the full or the zoomed view, and marking the rows with their
// spectral moments. The viewer and the render command both draw the map through these.
#include <QSize>
#include <span>

#include "data/display_options.h"
#include "map/palette.h"
#include "moments/spectral_moments.h"

namespace orrimap {

class MapPlottable;
class SpectrumDataSet;
class TMainChart;

// Creates NRec empty rows (the data set just allocated).
void CreateMapRows(MapPlottable& map, const SpectrumDataSet& ds);
// Places the rows on the map's grid of the data set (MapCoordinatesFor(NHts)): row r's 256 points
// at record r's Y; nothing when the rows are another data set's.
void FillMap(MapPlottable& map, const SpectrumDataSet& ds);
// Colours every cell: its palette index, scaled as `options` say, and the palette as the map's
// colour table (nothing when no data is loaded). Returns whether any cell was coloured.
bool SetCellColors(MapPlottable& map, const SpectrumDataSet& ds, const Palette& palette,
                   const DisplayOptions& options);
// The marks of the spectral moments over the rows, record r's from moments[r - 1] (computed with
// `pointStep`); none at all when `moments` is empty or not one per row.
void SetMomentMarks(MapPlottable& map, std::span<const RecordMoments> moments, double pointStep);
// Cell sizes for the un-zoomed map from the plot area, now from `plotArea` and again from the plot
// area of every later layout of the chart (a resize, a picture at its own size); nothing while
// no records are held.
void SizeCellsFullView(MapPlottable& map, const SpectrumDataSet& ds, QSize plotArea);
// Cell sizes for the zoomed map from the plot area and the chart's axis spans, the same way.
void SizeCellsZoomedView(MapPlottable& map, const SpectrumDataSet& ds, QSize plotArea, double xSpan,
                         double ySpan);

}  // namespace orrimap
