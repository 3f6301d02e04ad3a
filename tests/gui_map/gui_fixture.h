#pragma once
// Shared by the window tests of the map and of the main window: spectrum files written byte by
// byte into a temporary folder, a chart brought to a given plot-area size, mouse drags, and
// pixels of a chart picture.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "map/map_geometry.h"
#include "map/palette.h"
#include "map/ui/TMainChart.h"

namespace orrimap::gui_test {

// A spectrum file of `records` records whose point p of record r holds value(r, p), written
// big-endian (3F 80 00 00 is 1.0), optionally after a 128-byte header block.
inline std::string WriteSpectrum(const QTemporaryDir& dir, const std::string& name, int records,
                                 const std::function<float(int r, int p)>& value, bool header = false) {
  const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
  std::ofstream out(path, std::ios::binary);
  if (header) out << std::string(128, ' ');
  for (int r = 1; r <= records; ++r) {
    for (int p = 1; p <= kPointsPerRecord; ++p) {
      const float v = value(r, p);
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      const char bytes[4] = {static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                             static_cast<char>(bits >> 8), static_cast<char>(bits)};
      out.write(bytes, 4);
    }
  }
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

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
