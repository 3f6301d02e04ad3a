#pragma once
// The main window's chart: title, axes, margins in percent of its size, the intensity map, the
// colour bar, and the mouse gesture that zooms: a rectangle dragged with the left button from
// its upper-left to its lower-right corner zooms into it, a drag in any other direction undoes
// the zoom, and a drag of 16 pixels or less in either direction is ignored.
#include <qcustomplot.h>

#include <functional>

#include "map/palette.h"

namespace orrimap {

class MapPlottable;
class ColorBarLayer;

// What a finished drag does.
enum class DragAction { kIgnore, kZoom, kUndoZoom };
DragAction ClassifyDrag(QPoint press, QPoint release, Qt::MouseButton button);
constexpr int kMinimumDragPixels = 16;
constexpr double kMinimumZoomSpan = 0.001;

class TMainChart : public QCustomPlot {
  Q_OBJECT
 public:
  // Margins in percent of the chart's width (left, right) or height (top, bottom).
  static constexpr int kLeftMarginPercent = 1;
  static constexpr int kTopMarginPercent = 1;
  static constexpr int kBottomMarginPercent = 1;
  static constexpr int kRightMarginPercent = 8;  // room for the colour bar

  explicit TMainChart(const Palette* palette, QWidget* parent = nullptr);

  MapPlottable* Map() const { return map_; }
  ColorBarLayer* ColorBar() const { return colorBar_; }

  // Width and height in pixels of the plot area as laid out by the latest on-screen paint.
  QSize PlotAreaSize() const;
  // Lays the chart out at its present size and axes without painting it; the plot area's size.
  QSize LayOut();

  // Zooms the axes to these ranges (spans never below 0.001), then raises Zoomed. The caller
  // repaints.
  void ZoomTo(QCPRange x, QCPRange y);
  // Puts the axes back to the full extent of the data (automatic ranges, half a point beyond
  // point 1 and point 256 and half a row step beyond the first and last row once the map is
  // filled), then raises
  // UndoZoomed, whether or not a zoom was in effect. The caller repaints.
  void UndoZoom();
  bool IsZoomed() const { return zoomed_; }

  // Text of the tooltip over a cell (row r, point index k); an empty text shows none.
  void SetCellToolTip(std::function<QString(int row, int index)> toolTip) { toolTip_ = std::move(toolTip); }

 signals:
  void Zoomed();      // after a zoom has set the axes
  void UndoZoomed();  // after an undo-zoom has set the axes
  void AfterDraw();   // after every paint of the chart on the screen
  // A double-click on a map cell: row r (1-based), point index k (0-based), the button.
  void CellDoubleClicked(int row, int index, Qt::MouseButton button);

 protected:
  void updateLayout() override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnDragStarted(QMouseEvent* event);
  void OnDragFinished(const QRect& rect, QMouseEvent* event);
  void OnAfterReplot();
  void FollowDevicePixelRatio();

  MapPlottable* map_;
  ColorBarLayer* colorBar_;
  QSize screenPlotArea_;
  bool zoomed_ = false;
  bool resizing_ = false;
  bool afterDrawQueued_ = false;
  std::function<QString(int, int)> toolTip_;
};

}  // namespace orrimap
