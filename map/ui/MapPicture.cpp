#include "map/ui/MapPicture.h"

#include "data/spectrum_dataset.h"
#include "map/palette.h"
#include "map/ui/MapOperations.h"
#include "map/ui/MapPlottable.h"
#include "map/ui/TMainChart.h"
#include "gui/chart_pictures.h"

namespace orrimap {

void RenderMapPicture(const SpectrumDataSet& ds, const MapPictureOptions& options, const QString& fileName) {
  Palette palette{};
  BuildPalette(palette, options.colorSet);
  TMainChart chart(&palette);
  // The chart is never shown: give it its size and lay it out at once.
  chart.resize(options.size);
  chart.setViewport(QRect(QPoint(0, 0), options.size));

  MapPlottable& map = *chart.Map();
  CreateMapSeries(map, ds);
  FillMap(map, ds);
  SetCellColors(map, ds, palette, options.forceMinTo0);
  chart.UndoZoom();
  SizeCellsFullView(map, ds, chart.LayOut());  // the plot area with the full view's axes
  SaveChartPicture(&chart, fileName, options.size);
}

}  // namespace orrimap
