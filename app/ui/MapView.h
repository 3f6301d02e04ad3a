#pragma once
// The main window's map as a view of the document: it redraws on the document's signals, and
// nothing else drives it. Records allocated give it their rows, empty until loaded; released, it
// has none. A loaded data set is drawn whole: its rows filled, their cells coloured with the
// document's options (the palette built for their colour set), the moments' marks while they
// are shown, the full view, drawn at once. Apply (OptionsApplied) recolours it and draws it.
// The marks follow the Moments box and the document's new moments. Each step of a load and of
// Apply is told on the status line as it comes, in its colour. After a change that ends without
// a drawing (a failed load leaves empty rows), the chart repaints when the window is next idle,
// unless it has been drawn by then.
#include <QColor>
#include <QObject>
#include <functional>

#include "map/palette.h"

namespace orrimap {

class SpectrumDocument;
class TMainChart;

class MapView : public QObject {
 public:
  // A status message.
  using Tell = std::function<void(const QString& text, const QColor& color)>;

  // `chart` draws with `palette` (both outlive this); the map takes its palette from here.
  MapView(const SpectrumDocument& document, TMainChart* chart, Palette& palette, Tell tell,
          QObject* parent = nullptr);

 private:
  void OnDataSetChanged();
  void OnOptionsApplied();
  void OnOptionsChanged();
  void OnMomentsChanged();
  // The palette, the cells' colours and the marks from the document's options.
  void Recolour();
  // The marks of the document's moments, or none (not shown, or the map not filled).
  void ShowMomentMarks();
  void RepaintSoon();

  const SpectrumDocument& doc_;
  TMainChart* chart_;
  Palette& palette_;
  Tell tell_;
  bool momentsShown_;  // the Moments box as the map last followed it
  int draws_ = 0;      // the chart's paints so far
  bool repaintAsked_ = false;
  int drawsAtAsking_ = 0;  // the paints when the latest repaint was asked for
};

}  // namespace orrimap
