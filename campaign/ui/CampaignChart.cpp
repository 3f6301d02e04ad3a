#include "campaign/ui/CampaignChart.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "campaign/colour_scale.h"
#include "campaign/time_axis.h"
#include "gui/chart_style.h"
#include "moments/moment_columns.h"

namespace orrimap {
namespace {

constexpr double kTimeMargin = 0.005;  // of the time span, each side

QColor ColourOf(const Rgb& c) { return QColor(c.r, c.g, c.b); }

QCPColorGradient GradientOf(std::span<const Rgb> stops) {
  QCPColorGradient g;
  g.clearColorStops();
  for (std::size_t i = 0; i < stops.size(); ++i)
    g.setColorStopAt(static_cast<double>(i) / static_cast<double>(stops.size() - 1), ColourOf(stops[i]));
  g.setColorInterpolation(QCPColorGradient::ciRGB);
  g.setLevelCount(256);
  g.setNanHandling(QCPColorGradient::nhTransparent);
  return g;
}

// One colour, for the cells with no signal.
QCPColorGradient PlainGradient(const Rgb& colour) {
  const Rgb stops[] = {colour, colour};
  return GradientOf(stops);
}

QString TitleOf(const CampaignSection& section, TimeSource source) {
  std::vector<std::string> names;
  for (const CampaignColumn& c : section.columns) names.push_back(FullPath(c.file));
  const QString folder = QString::fromStdString(CommonFolder(names));
  if (section.columns.empty()) return folder;
  if (source == TimeSource::kOrder)
    return QStringLiteral("%1    %2 files").arg(folder).arg(section.columns.size());
  return folder + QStringLiteral("    ") +
         QString::fromStdString(TimeSpanText(section.columns.front().time, section.columns.back().time));
}

}  // namespace

CampaignChart::CampaignChart(QWidget* parent) : QCustomPlot(parent) { setNoAntialiasingOnDrag(true); }

void CampaignChart::SetSection(std::shared_ptr<const CampaignSection> section,
                               const CampaignPlotOptions& options) {
  section_ = std::move(section);
  BuildPanels(options);
  bins_ = 0;  // laid out at the next layout
}

void CampaignChart::BuildPanels(const CampaignPlotOptions& options) {
  clearPlottables();
  plotLayout()->clear();
  panels_.clear();
  const CampaignSection& s = *section_;

  auto* title = new QCPTextElement(this, TitleOf(s, options.timeSource), ChartTitleFont());
  plotLayout()->addElement(0, 0, title);
  auto* grid = new QCPLayoutGrid;
  plotLayout()->addElement(1, 0, grid);
  grid->setColumnSpacing(8);
  auto* sides = new QCPMarginGroup(this);

  const double start = s.Start();
  const double end = s.End();
  const int rows = std::max(s.rows, 1);
  const double low = options.height.At(0) - options.height.step / 2;
  const double high = options.height.At(rows - 1) + options.height.step / 2;
  const QString heightCaption = QString::fromStdString(HeightCaption(s.selection.rows, options.height));

  const std::size_t count = s.selection.quantities.size();
  for (std::size_t q = 0; q < count; ++q) {
    const std::string_view name = kMomentColumns[s.selection.quantities[q]].name;
    Panel panel;
    panel.quantity = q;
    panel.rect = new QCPAxisRect(this);
    grid->addElement(static_cast<int>(q), 0, panel.rect);
    QCPAxis* time = panel.rect->axis(QCPAxis::atBottom);
    QCPAxis* height = panel.rect->axis(QCPAxis::atLeft);
    // A little room each side, so that the axis lines draw over no file's column.
    time->setRange(start - kTimeMargin * (end - start), end + kTimeMargin * (end - start));
    height->setRange(QCPRange(low, high).bounded(-1e300, 1e300));
    height->setRangeReversed(options.height.step < 0);
    height->setLabel(heightCaption);
    if (options.timeSource == TimeSource::kOrder) {
      time->setLabel(QStringLiteral("file"));
    } else {
      auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
      ticker->setDateTimeSpec(Qt::UTC);
      ticker->setDateTimeFormat(QString::fromStdString(TimeLabelFormat(end - start)));
      time->setTicker(ticker);
      time->setLabel(QStringLiteral("time (UTC)"));
    }
    // One time axis for all: its labels under the lowest panel only.
    const bool lowest = q + 1 == count;
    time->setTickLabels(lowest);
    if (!lowest) time->setLabel({});

    // The grey of the cells without signal lies under the values, which are NaN (transparent)
    // there and in the gaps, where the background shows.
    panel.noSignal = new QCPColorMap(time, height);
    panel.noSignal->setGradient(PlainGradient(kNoSignalColour));
    panel.noSignal->setDataRange(QCPRange(0, 1));
    panel.noSignal->setInterpolate(false);
    panel.values = new QCPColorMap(time, height);
    panel.values->setInterpolate(false);
    const QCPColorGradient gradient = GradientOf(ScaleStops(ScaleKindOf(name)));
    panel.values->setGradient(gradient);

    panel.scale = new QCPColorScale(this);
    grid->addElement(static_cast<int>(q), 1, panel.scale);
    panel.scale->setType(QCPAxis::atRight);
    panel.scale->setGradient(gradient);
    panel.scale->setLabel(QString::fromStdString(QuantityCaption(name, options.shiftUnit)));
    // The panels' plots line up left and right; each colour bar with its panel's plot.
    auto* level = new QCPMarginGroup(this);
    panel.rect->setMarginGroup(QCP::msLeft | QCP::msRight, sides);
    panel.rect->setMarginGroup(QCP::msTop | QCP::msBottom, level);
    panel.scale->setMarginGroup(QCP::msTop | QCP::msBottom, level);
    const ValueRange range = RangeOf(s, q, options.ranges);
    panel.values->setColorScale(panel.scale);  // the scale's range is the map's
    panel.scale->setDataRange(QCPRange(range.lo, range.hi));
    panels_.push_back(panel);
  }
}

QCPRange CampaignChart::PanelRange(int panel) const {
  return panels_.at(static_cast<std::size_t>(panel)).scale->dataRange();
}
QCPAxisRect* CampaignChart::PanelRect(int panel) const {
  return panels_.at(static_cast<std::size_t>(panel)).rect;
}
QCPColorScale* CampaignChart::PanelScale(int panel) const {
  return panels_.at(static_cast<std::size_t>(panel)).scale;
}
QCPColorMap* CampaignChart::PanelValues(int panel) const {
  return panels_.at(static_cast<std::size_t>(panel)).values;
}

int CampaignChart::ColumnAtPixel(double x) const {
  if (panels_.empty() || !section_) return -1;
  return ColumnAtTime(section_->spans, panels_.front().rect->axis(QCPAxis::atBottom)->pixelToCoord(x));
}

void CampaignChart::updateLayout() {
  QCustomPlot::updateLayout();
  if (panels_.empty()) return;
  const int width = std::max(panels_.front().rect->width(), 2);
  if (width != bins_) FillCells(width);
}

void CampaignChart::FillCells(int bins) {
  bins_ = bins;
  const CampaignSection& s = *section_;
  // Two rows at least: a map of one row has no height to draw with. A single row is split in
  // two halves of the same value.
  const int rows = std::max(s.rows, 1);
  const int cells = std::max(rows, 2);
  for (Panel& panel : panels_) {
    QCPAxis* time = panel.rect->axis(QCPAxis::atBottom);
    QCPAxis* height = panel.rect->axis(QCPAxis::atLeft);
    const QCPRange t = time->range();
    const std::vector<int> columns = ColumnsOfBins(s.spans, t.lower, t.upper, bins);
    const double binWidth = t.size() / bins;
    const QCPRange h = height->range();
    const double cellHeight = h.size() / cells;
    // The map's picture, one pixel per bin, is placed from the pixel of its first cell's left
    // edge to that of its last cell's right edge, both pixels included: so that it lies on the
    // panel's pixels one to one, its cells' edges end one pixel short of the panel's right edge.
    const double cell = binWidth * (bins - 1) / bins;
    const QCPRange keys(t.lower + cell / 2, t.lower + binWidth * (bins - 1) - cell / 2);
    const QCPRange values(h.lower + cellHeight / 2, h.upper - cellHeight / 2);
    auto* data = new QCPColorMapData(bins, cells, keys, values);
    auto* grey = new QCPColorMapData(bins, cells, keys, values);
    const double nan = std::nan("");
    for (int b = 0; b < bins; ++b) {
      const int c = columns[static_cast<std::size_t>(b)];
      for (int cell = 0; cell < cells; ++cell) {
        const int row = cell * rows / cells;
        if (c < 0) {
          data->setCell(b, cell, nan);
          grey->setCell(b, cell, nan);
          continue;
        }
        const CampaignColumn& column = s.columns[static_cast<std::size_t>(c)];
        const bool noSignal = column.noSignal[static_cast<std::size_t>(row)] != 0;
        data->setCell(b, cell, noSignal ? nan : static_cast<double>(column.Value(panel.quantity, row)));
        grey->setCell(b, cell, noSignal ? 1.0 : nan);
      }
    }
    panel.values->setData(data);
    panel.noSignal->setData(grey);
  }
}

}  // namespace orrimap
