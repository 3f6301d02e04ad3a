#include "map/ui/ColorBarLayer.h"

#include "map/colorbar_geometry.h"

namespace orrimap {

namespace {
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
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const ColorBarEdges x = ColorBarHorizontal(mParentPlot->width());
  const QRect plot = mParentPlot->axisRect()->rect();
  const int top = qRound(plot.top() * ratio);
  const int bottom = qRound((plot.top() + plot.height()) * ratio);  // first row below the plot
  painter->setPen(Qt::NoPen);
  for (int i = 0; i < 256; ++i) {
    const BandEdges band = ColorBarBand(top, bottom, i);
    if (band.lower <= band.upper) continue;  // a band without height shows nothing
    const QRectF rect(x.left, band.upper / ratio, x.right - x.left, (band.lower - band.upper) / ratio);
    painter->fillRect(rect, QColor::fromRgb(ArgbOf((*palette_)[static_cast<std::size_t>(i)])));
  }
}

}  // namespace orrimap
