#include "map/ui/ColorBarLayer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gui/IndexImagePlottable.h"
#include "map/colorbar_geometry.h"
#include "raster/index_raster.h"

namespace orrimap {

namespace {
// The bar's cells: entry i in row i.
constexpr std::array<std::uint8_t, 256> kEntries = [] {
  std::array<std::uint8_t, 256> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<std::uint8_t>(i);
  return entries;
}();

QString PrepareLayer(QCustomPlot* chart) {
  const QString name = QString::fromLatin1(ColorBarLayer::kLayerName);
  if (!chart->layer(name)) {
    QCPLayer* top = chart->layer(QStringLiteral("legend"));
    if (!top) top = chart->layer(chart->layerCount() - 1);
    chart->addLayer(name, top, QCustomPlot::limAbove);
  }
  return name;
}
}  // namespace

ColorBarLayer::ColorBarLayer(QCustomPlot* chart, const Palette* palette)
    : QCPLayerable(chart, PrepareLayer(chart)), palette_(palette) {}

void ColorBarLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const {
  painter->setAntialiasing(false);
}

void ColorBarLayer::draw(QCPPainter* painter) {
  if (!palette_) return;
  // Across: from the widget's own width, whatever size the picture is laid out at. Up and
  // down: the plot rectangle of the paint in progress, split into bands at the pixels of the
  // device painted on (a screen of a device pixel ratio of 2 gets them at its full resolution).
  // The bar is a grid of one column and 256 rows, entry i in row i, drawn as the map's cells are.
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const ColorBarEdges x = ColorBarHorizontal(mParentPlot->width());
  const QRect plot = mParentPlot->axisRect()->rect();
  const QRect area(x.left, plot.top(), x.right - x.left, plot.height());
  const QRect device = DevicePixels(area, ratio);
  const int top = qRound(plot.top() * ratio);
  const int bottom = qRound((plot.top() + plot.height()) * ratio);  // first row below the plot
  const GridPixels layout =
      GridLayout(std::vector<int>(static_cast<std::size_t>(std::max(device.width(), 0)), 0),
                 ColorBarBandOfLines(top, bottom, device.top(), device.height()));
  const ArgbTable table = ArgbTableOf(*palette_);
  QImage image = AreaImage(area, ratio);
  RasterizeGrid(PixelRowsOf(image), layout, NarrowCells{kEntries, 1, table});
  DrawAreaImage(painter, area, image);
}

}  // namespace orrimap
