#include "map/ui/MapPicture.h"

#include "data/spectrum_dataset.h"
#include "gui/chart_picture_file.h"
#include "map/ui/MapOperations.h"
#include "map/ui/MapPlottable.h"

namespace orrimap {

MapPictureChart::MapPictureChart(const SpectrumDataSet& ds, const MapPictureOptions& options) {
  BuildPalette(palette_, static_cast<std::uint32_t>(options.display.colorSet));
  // The chart is never shown: give it its size and lay it out at once.
  chart_.resize(options.size);
  chart_.setViewport(QRect(QPoint(0, 0), options.size));

  MapPlottable& map = *chart_.Map();
  CreateMapSeries(map, ds);
  FillMap(map, ds);
  SetCellColors(map, ds, palette_, options.display);
  chart_.UndoZoom();
  SizeCellsFullView(map, ds, chart_.LayOut());  // the plot area with the full view's axes
}

void RenderMapPicture(const SpectrumDataSet& ds, const MapPictureOptions& options, const std::string& fileName) {
  MapPictureChart picture(ds, options);
  SaveChartPicture(&picture.Chart(), fileName, options.size, {ds.FileName});
}

}  // namespace orrimap
