#pragma once
// The map of a loaded data set as a picture file, drawn exactly as the viewer draws it after
// Load/Disp (the same chart, map and colour bar), at a size of its own and without a window.
#include <QSize>
#include <cstdint>
#include <string>

#include "data/display_options.h"
#include "map/palette.h"
#include "map/ui/TMainChart.h"

namespace orrimap {

class SpectrumDataSet;

struct MapPictureOptions {
  DisplayOptions display;  // colour set 8, linear, force min. to 0
  QSize size{1600, 1000};
};

// The viewer's chart holding the data set's map and colour bar, laid out at the picture's size
// with the full view's axes and cells, never shown.
class MapPictureChart {
 public:
  MapPictureChart(const SpectrumDataSet& ds, const MapPictureOptions& options);
  TMainChart& Chart() { return chart_; }

 private:
  Palette palette_{};
  TMainChart chart_{&palette_};
};

// Writes PNG, SVG or PDF by the file's extension, as SaveChartPicture (gui/chart_picture_file.h)
// does: the name as bytes, never over the data set's own file. Throws std::runtime_error (OutputRefused, std::system_error) when the file cannot
// be written; an existing file then keeps its content. Needs a QApplication.
void RenderMapPicture(const SpectrumDataSet& ds, const MapPictureOptions& options, const std::string& fileName);

}  // namespace orrimap
