#pragma once
// The colour bar beside the map: the 256 palette entries from the bottom (entry 0) to the top
// (entry 255) of the plot rectangle, in a strip from 94 to 98 percent of the chart's on-screen
// width. It sits on a layer of its own above everything else the chart draws, so it is part of
// every picture of the chart: the screen, the clipboard copy, the printout and saved files.
#include <qcustomplot.h>

#include "map/palette.h"

namespace orrimap {

class ColorBarLayer : public QCPLayerable {
  Q_OBJECT
 public:
  static constexpr const char* kLayerName = "colorbar";

  // Adds the layer "colorbar" above the chart's top layer (below the rubber band's overlay)
  // and places the bar on it. The palette is read at every paint.
  ColorBarLayer(QCustomPlot* chart, const Palette* palette);

  void SetPalette(const Palette* palette) { palette_ = palette; }
  const Palette* GetPalette() const { return palette_; }

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
  void draw(QCPPainter* painter) override;

 private:
  const Palette* palette_;
};

}  // namespace orrimap
