#pragma once
// Shared by the window tests of the map and of the main window: spectrum files written byte by
// byte into a temporary folder (the shared test support), a chart brought to a given plot-area
// size, mouse drags, and pixels of a chart picture.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "map/map_geometry.h"
#include "map/palette.h"
#include "map/ui/TMainChart.h"
#include "tests/support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap::gui_test {

using test_support::SpectrumFileContent;
using test_support::TempDir;
using test_support::WriteSpectrum;

// Sizes the chart so that its plot area, as laid out by a replot, is exactly `area`.
inline void SetPlotArea(TMainChart* chart, QSize area) {
  for (int i = 0; i < 8; ++i) {
    chart->replot();
    const QSize now = chart->axisRect()->rect().size();
    if (now == area && chart->PlotAreaSize() == area) return;
    chart->setFixedSize(chart->size() + (area - now));
    QApplication::processEvents();
  }
  throw std::runtime_error("the plot area does not settle at the size asked for");
}

// A drag with one button from `from` to `to`, as the mouse gives it.
inline void Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button) {
  const QPointF global = w->mapToGlobal(QPointF(from));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), global, button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  const QPoint mid = (from + to) / 2;
  QMouseEvent move1(QEvent::MouseMove, QPointF(mid), w->mapToGlobal(QPointF(mid)), Qt::NoButton, button,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &move1);
  QMouseEvent move2(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton, button,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &move2);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), w->mapToGlobal(QPointF(to)), button,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

inline QColor ColorOf(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

inline Palette PaletteOf(std::uint32_t set) {
  Palette p{};
  BuildPalette(p, set);
  return p;
}

// The widget's pixel in widget coordinates.
inline QColor PixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace orrimap::gui_test
