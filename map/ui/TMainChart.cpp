#include "map/ui/TMainChart.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "gui/chart_style.h"
#include "map/map_geometry.h"
#include "map/ui/ColorBarLayer.h"
#include "map/ui/MapPlottable.h"

namespace orrimap {

DragAction ClassifyDrag(QPoint press, QPoint release, Qt::MouseButton button) {
  if (button != Qt::LeftButton) return DragAction::kIgnore;
  const int dx = release.x() - press.x();
  const int dy = release.y() - press.y();
  if (std::abs(dx) <= kMinimumDragPixels || std::abs(dy) <= kMinimumDragPixels) return DragAction::kIgnore;
  return dx > 0 && dy > 0 ? DragAction::kZoom : DragAction::kUndoZoom;
}

namespace {
QCPRange AtLeastMinimumSpan(QCPRange r) {
  r.normalize();
  if (r.size() < kMinimumZoomSpan) {
    const double centre = r.center();
    r = QCPRange(centre - kMinimumZoomSpan / 2, centre + kMinimumZoomSpan / 2);
  }
  return r;
}
}  // namespace

TMainChart::TMainChart(const Palette* palette, QWidget* parent) : QCustomPlot(parent) {
  setObjectName(QStringLiteral("MainChart"));
  setBackground(Qt::white);
  legend->setVisible(false);
  setInteractions(QCP::Interactions());
  setCursor(Qt::CrossCursor);

  plotLayout()->insertRow(0);
  auto* title = new QCPTextElement(this, QStringLiteral("Intensity Map of Spectrums"), ChartTitleFont());
  title->setTextColor(Qt::black);
  plotLayout()->addElement(0, 0, title);

  xAxis->setLabel(QStringLiteral("Frequency"));
  xAxis->setBasePen(Qt::NoPen);
  yAxis->setBasePen(Qt::NoPen);
  // The percent margins stand outside the axis labels; the plot area keeps no extra border.
  axisRect()->setMinimumMargins(QMargins(0, 0, 0, 0));

  map_ = new MapPlottable(xAxis, yAxis);
  colorBar_ = new ColorBarLayer(this, palette);

  setSelectionRectMode(QCP::srmCustom);
  connect(selectionRect(), &QCPSelectionRect::started, this, &TMainChart::OnDragStarted);
  connect(selectionRect(), &QCPSelectionRect::accepted, this, &TMainChart::OnDragFinished);
  connect(this, &QCustomPlot::afterReplot, this, &TMainChart::OnAfterReplot);
}

QSize TMainChart::PlotAreaSize() const {
  return screenPlotArea_.isValid() ? screenPlotArea_ : axisRect()->rect().size();
}

QSize TMainChart::LayOut() {
  updateLayout();
  return axisRect()->rect().size();
}

void TMainChart::updateLayout() {
  // Margins in percent of the size the chart is being laid out at (screen, page or file).
  const QRect vp = viewport();
  plotLayout()->setMargins(
      QMargins(vp.width() * kLeftMarginPercent / 100, vp.height() * kTopMarginPercent / 100,
               vp.width() * kRightMarginPercent / 100, vp.height() * kBottomMarginPercent / 100));
  QCustomPlot::updateLayout();
}

void TMainChart::ZoomTo(QCPRange x, QCPRange y) {
  xAxis->setRange(AtLeastMinimumSpan(x));
  yAxis->setRange(AtLeastMinimumSpan(y));
  zoomed_ = true;
  emit Zoomed();
}

void TMainChart::UndoZoom() {
  rescaleAxes();  // leaves the axes as they are while the map holds no points
  // Half a step beyond the outermost lines, so that point 1 and point 256, record 1 and record
  // NRec show as whole columns and bands like the others.
  bool found = false;
  const QCPRange points = map_->getKeyRange(found);
  if (found) {
    const AxisSpan columns = FullViewSpan(points.lower, points.upper, map_->PointStep());
    if (columns.upper > columns.lower) xAxis->setRange(columns.lower, columns.upper);
  }
  const QCPRange lines = map_->getValueRange(found);
  if (found) {
    const AxisSpan rows = FullViewSpan(lines.lower, lines.upper, map_->RowStep());
    if (rows.upper > rows.lower) yAxis->setRange(rows.lower, rows.upper);
  }
  zoomed_ = false;
  emit UndoZoomed();
}

void TMainChart::OnDragStarted(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) selectionRect()->cancel();
}

void TMainChart::OnDragFinished(const QRect& rect, QMouseEvent* event) {
  // rect runs from the press (top-left) to the release (bottom-right), not normalised.
  const QPoint press = rect.topLeft();
  const QPoint release = rect.bottomRight();
  switch (ClassifyDrag(press, release, event->button())) {
    case DragAction::kZoom: {
      // The rectangle's corners, kept within the plot area.
      const QRect plot = axisRect()->rect();
      const int left = std::clamp(press.x(), plot.left(), plot.left() + plot.width());
      const int right = std::clamp(release.x(), plot.left(), plot.left() + plot.width());
      const int top = std::clamp(press.y(), plot.top(), plot.top() + plot.height());
      const int bottom = std::clamp(release.y(), plot.top(), plot.top() + plot.height());
      if (right > left && bottom > top)
        ZoomTo(QCPRange(xAxis->pixelToCoord(left), xAxis->pixelToCoord(right)),
               QCPRange(yAxis->pixelToCoord(bottom), yAxis->pixelToCoord(top)));
      break;
    }
    case DragAction::kUndoZoom:
      UndoZoom();
      break;
    case DragAction::kIgnore:
      break;
  }
  replot();  // also takes the rubber band away
}

void TMainChart::resizeEvent(QResizeEvent* event) {
  resizing_ = true;
  QCustomPlot::resizeEvent(event);  // lays the chart out anew and repaints it
  resizing_ = false;
}

void TMainChart::OnAfterReplot() {
  screenPlotArea_ = axisRect()->rect().size();
  if (!resizing_) {
    emit AfterDraw();
    return;
  }
  // A repaint caused by a resize reports its end once the window around has handled the
  // resize too, as a repaint that follows it would.
  if (afterDrawQueued_) return;
  afterDrawQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        afterDrawQueued_ = false;
        emit AfterDraw();
      },
      Qt::QueuedConnection);
}

void TMainChart::mouseDoubleClickEvent(QMouseEvent* event) {
  QCustomPlot::mouseDoubleClickEvent(event);
  // The cell drawn under the pointer, also where the axes' tick marks reach over the map (the
  // chart would hand such a click to the axis).
  if (const std::optional<MapCell> cell = map_->CellAt(event->position()))
    emit CellDoubleClicked(cell->row, cell->index, event->button());
}

void TMainChart::showEvent(QShowEvent* event) {
  QCustomPlot::showEvent(event);
  FollowDevicePixelRatio();
}

void TMainChart::FollowDevicePixelRatio() {
  // The chart paints into buffers of its own: at the screen's device pixel ratio, its cells,
  // colour bar and text come out at the screen's full resolution, laid out as at a ratio of 1.
  const double ratio = devicePixelRatioF();
  if (qFuzzyCompare(ratio, bufferDevicePixelRatio())) return;
  setBufferDevicePixelRatio(ratio);
  replot(rpQueuedReplot);
}

bool TMainChart::event(QEvent* e) {
  if (e->type() == QEvent::ScreenChangeInternal) FollowDevicePixelRatio();
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    QString text;
    if (toolTip_) {
      if (const std::optional<MapCell> cell = map_->CellAt(help->pos()))
        text = toolTip_(cell->row, cell->index);
    }
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, this);
    return true;
  }
  return QCustomPlot::event(e);
}

}  // namespace orrimap
