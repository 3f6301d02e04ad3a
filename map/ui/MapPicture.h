#pragma once
// The map of a loaded data set as a picture file, drawn exactly as the viewer draws it after
// Load/Disp (the same chart, map and colour bar), at a size of its own and without a window.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

#include "data/display_options.h"
#include "map/map_raster.h"
#include "map/moment_marks.h"
#include "map/palette.h"
#include "map/ui/TMainChart.h"
#include "moments/dataset_moments.h"
#include "moments/spectral_moments.h"

namespace orrimap {

class SpectrumDataSet;

struct MapPictureOptions {
  DisplayOptions display;  // colour set 8, linear, force min. to 0, no moments
  QSize size{1600, 1000};
  MomentOptions moments{};  // how the moments' marks are computed, when display.moments
};

// The viewer's chart laid out at the picture's size with the full view's axes and cells, never
// shown: for a data set's map and colour bar (and the moments' marks when display.moments), or
// (uncoloured) for the layout of data sets of NSets x NHts.
class MapPictureChart {
 public:
  MapPictureChart(const SpectrumDataSet& ds, const MapPictureOptions& options);
  MapPictureChart(int nsets, int nhts, const MapPictureOptions& options);
  TMainChart& Chart() { return chart_; }

 private:
  Palette palette_{};
  TMainChart chart_{&palette_};
};

// The pictures of the maps of one layout (NSets x NHts), at one size and colour set, share all
// but their cells: the frame (title, axes, colour bar) is drawn once by the chart, and each map
// is its cells written into a copy of it, laid out by the map's own rule, with what the chart
// draws over the cells (the tick marks) put back on top, as it was seen over black and white cells. The
// picture is MapPictureChart's, pixel for pixel, made without a widget.
class MapPictureFrame {
 public:
  // Draws the frame with the chart: needs a QApplication, on the thread its widgets live on.
  MapPictureFrame(int nsets, int nhts, const MapPictureOptions& options);
  // Whether the frame serves data sets of this layout with these options.
  bool Fits(int nsets, int nhts, const MapPictureOptions& options) const;
  // The data set's picture (a data set of the frame's layout, loaded), scaled as `display` says
  // (the colour set is the frame's), with the moments' marks when display.moments (computed as
  // the frame's options say). Needs no widget: any thread.
  QImage Draw(const SpectrumDataSet& ds, const DisplayOptions& display) const;
  // The same picture written as a PNG file, line by line as it is encoded (SavePngPicture).
  void SavePng(const SpectrumDataSet& ds, const DisplayOptions& display, const std::string& fileName) const;

 private:
  // A pixel of the draw area over which the chart draws after the cells: as it shows over a
  // black cell and over a white one.
  struct OverPixel {
    int x = 0, y = 0;
    std::uint32_t overBlack = 0, overWhite = 0;
  };
  // The picture's lines for cell indices `indices`, each written into `scratch` and valid until
  // the next; lines outside the cells' area come straight from the frame.
  class Lines;
  // The marks of the data set's moments when `display` asks for them, else none.
  std::vector<MarkSpan> MarksOf(const SpectrumDataSet& ds, const DisplayOptions& display) const;

  int nsets_, nhts_;
  MapPictureOptions options_;
  QImage frame_;  // the whole picture without the cells
  QRect area_;    // where the cells are drawn
  GridPixels layout_;
  MarkGeometry marks_;  // where the marks go, relative to area_
  ArgbTable table_{};
  std::vector<OverPixel> over_;
};

// Writes PNG, SVG or PDF by the file's extension, as SaveChartPicture (gui/chart_picture_file.h)
// does: the name as bytes, never over the data set's own file. The picture is MapPictureFrame's,
// pixel for pixel. Throws std::runtime_error (OutputRefused, std::system_error) when the file
// cannot be written; an existing file then keeps its content. Needs a QApplication.
void RenderMapPicture(const SpectrumDataSet& ds, const MapPictureOptions& options,
                      const std::string& fileName);

}  // namespace orrimap
