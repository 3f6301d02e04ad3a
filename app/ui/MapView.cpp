#include "app/ui/MapView.h"

#include <utility>

#include "app/ui/StatusLine.h"
#include "gui/OrrimapApplication.h"
#include "gui/SpectrumDocument.h"
#include "map/ui/MapOperations.h"
#include "map/ui/MapPlottable.h"
#include "map/ui/TMainChart.h"

namespace orrimap {

using namespace status_colours;

MapView::MapView(const SpectrumDocument& document, TMainChart* chart, Palette& palette, Tell tell,
                 QObject* parent)
    : QObject(parent),
      doc_(document),
      chart_(chart),
      palette_(palette),
      tell_(std::move(tell)),
      momentsShown_(document.Options().moments) {
  // Each as one command: a failure in it reaches the general failure report.
  connect(&doc_, &SpectrumDocument::DataSetChanged, this,
          [this] { RunCommand([this] { OnDataSetChanged(); }); });
  connect(&doc_, &SpectrumDocument::OptionsApplied, this,
          [this] { RunCommand([this] { OnOptionsApplied(); }); });
  connect(&doc_, &SpectrumDocument::OptionsChanged, this,
          [this] { RunCommand([this] { OnOptionsChanged(); }); });
  connect(&doc_, &SpectrumDocument::MomentsChanged, this,
          [this] { RunCommand([this] { OnMomentsChanged(); }); });
  connect(chart_, &TMainChart::AfterDraw, this, [this] { ++draws_; });
}

void MapView::OnDataSetChanged() {
  MapPlottable& map = *chart_->Map();
  const SpectrumDataSet& ds = doc_.DataSet();
  if (!ds.IsLoaded()) {
    // Released (no rows), or allocated for a load still to come or one that failed (empty rows).
    if (ds.HoldsRecords())
      CreateMapRows(map, ds);
    else
      map.ReleaseRows();
    RepaintSoon();
    return;
  }
  tell_(QStringLiteral("Setting Data to Map.."), kGreen);
  if (map.RowCount() != ds.NRec) CreateMapRows(map, ds);
  FillMap(map, ds);
  tell_(QStringLiteral("Setting Map Color..."), kLime);
  Recolour();
  chart_->UndoZoom();  // the main window sizes the cells for the full view
  tell_(QStringLiteral("Drawing Map. Please WAIT.."), kRed);
  chart_->replot(QCustomPlot::rpImmediateRefresh);  // ends with the colour bar and "Ready."
}

void MapView::OnOptionsApplied() {
  Recolour();
  tell_(QStringLiteral("Changing map color/scaling. Please wait.."), kRed);
  chart_->replot(QCustomPlot::rpImmediateRefresh);
}

void MapView::OnOptionsChanged() {
  // The marks come and go with the Moments box at once, Apply or not; the rest waits for Apply.
  if (doc_.Options().moments == momentsShown_) return;
  ShowMomentMarks();
  chart_->replot(QCustomPlot::rpQueuedReplot);
}

void MapView::OnMomentsChanged() {
  // New moments of the records on the map. Those of new records are drawn with them: the map is
  // filled only once they are loaded, at DataSetChanged.
  const SpectrumDataSet& ds = doc_.DataSet();
  const MapPlottable& map = *chart_->Map();
  if (!doc_.Options().moments || !ds.IsLoaded() || !map.IsFilled() || map.RowCount() != ds.NRec) return;
  ShowMomentMarks();
  chart_->replot(QCustomPlot::rpQueuedReplot);
}

void MapView::Recolour() {
  const DisplayOptions& options = doc_.Options();
  BuildPalette(palette_, static_cast<std::uint32_t>(options.colorSet));
  SetCellColors(*chart_->Map(), doc_.DataSet(), palette_, options);
  ShowMomentMarks();
}

void MapView::ShowMomentMarks() {
  MapPlottable& map = *chart_->Map();
  momentsShown_ = doc_.Options().moments;
  if (!momentsShown_ || !map.IsFilled()) {
    map.SetMomentMarks({});
    return;
  }
  SetMomentMarks(map, doc_.Moments(), doc_.GetMomentOptions().pointStep);
}

void MapView::RepaintSoon() {
  drawsAtAsking_ = draws_;
  if (std::exchange(repaintAsked_, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        repaintAsked_ = false;
        if (draws_ == drawsAtAsking_) chart_->replot();
      },
      Qt::QueuedConnection);
}

}  // namespace orrimap
