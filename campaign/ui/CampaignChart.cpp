#include "campaign/ui/CampaignChart.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "base/file_names.h"
#include "campaign/colour_scale.h"
#include "campaign/time_axis.h"
#include "gui/chart_style.h"
#include "moments/moment_quantities.h"

namespace orrimap {
namespace {

constexpr double kTimeMargin = 0.005;  // of the time span, each side

// The time axis in UTC, labelled by the section's span and the step its ticks are apart
// (TimeLabelStyleOf), so that no two neighbouring labels read the same at any span, down to
// fractions of a second. The steps and the ticks' places of days and months are the date-time
// ticker's.
class TimeTicker : public QCPAxisTickerDateTime {
 public:
  TimeTicker() { setDateTimeSpec(Qt::UTC); }
  void SetSpan(double seconds) { span_ = seconds; }

 protected:
  double getTickStep(const QCPRange& range) override {
    const double step = TimeTickStep(QCPAxisTickerDateTime::getTickStep(range),
                                     std::max(std::abs(range.lower), std::abs(range.upper)));
    style_ = TimeLabelStyleOf(span_, step);
    return step;
  }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return QString::fromStdString(TimeTickLabel(tick, style_));
  }

 private:
  double span_ = 0;       // the section's, without the axis' margins
  TimeLabelStyle style_;  // of the ticks being made: getTickStep comes first
};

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

QString TitleOf(const CampaignSection& section, TimeSource source) {
  std::vector<std::string> names;
  for (const SharedColumn& c : section.columns) names.push_back(FullPath(c->file));
  const QString folder = QString::fromStdString(CommonFolder(names));
  if (section.columns.empty()) return folder;
  if (source == TimeSource::kOrder)
    return QStringLiteral("%1    %2 files").arg(folder).arg(section.columns.size());
  return folder + QStringLiteral("    ") +
         QString::fromStdString(TimeSpanText(section.columns.front()->time, section.columns.back()->time));
}

}  // namespace

CampaignChart::CampaignChart(QWidget* parent) : QCustomPlot(parent) { setNoAntialiasingOnDrag(true); }

void CampaignChart::SetSection(std::shared_ptr<const CampaignSection> section,
                               const CampaignPlotOptions& options) {
  const std::vector<ValueRange> ranges = RangesOf(*section, options.ranges);
  SetSection(std::move(section), options, ranges);
}

void CampaignChart::SetSection(std::shared_ptr<const CampaignSection> section,
                               const CampaignPlotOptions& options, const std::vector<ValueRange>& ranges) {
  // The panels stay while only the columns change (a section that grows as its files load).
  const bool samePanels =
      section_ && !panels_.empty() && section->selection.quantities == section_->selection.quantities &&
      section->selection.rows == section_->selection.rows && options.timeSource == options_.timeSource &&
      options.height == options_.height && options.shiftUnit == options_.shiftUnit;
  section_ = std::move(section);
  options_ = options;
  if (!samePanels) BuildPanels();
  ShowAxesAndScales(ranges);
  for (Panel& panel : panels_) panel.cells->SetSection(section_, options_.height);
  cellsStale_ = true;  // coloured at the next layout
}

void CampaignChart::BuildPanels() {
  clearPlottables();
  plotLayout()->clear();
  panels_.clear();
  const CampaignSection& s = *section_;

  title_ = new QCPTextElement(this, QString(), ChartTitleFont());
  plotLayout()->addElement(0, 0, title_);
  auto* grid = new QCPLayoutGrid;
  plotLayout()->addElement(1, 0, grid);
  grid->setColumnSpacing(8);
  auto* sides = new QCPMarginGroup(this);
  const QString heightCaption = QString::fromStdString(HeightCaption(s.selection.rows, options_.height));

  const std::size_t count = s.selection.quantities.size();
  for (std::size_t q = 0; q < count; ++q) {
    const std::string_view name = kMomentQuantities[s.selection.quantities[q]].name;
    Panel panel;
    panel.quantity = q;
    panel.rect = new QCPAxisRect(this);
    grid->addElement(static_cast<int>(q), 0, panel.rect);
    QCPAxis* time = panel.rect->axis(QCPAxis::atBottom);
    QCPAxis* height = panel.rect->axis(QCPAxis::atLeft);
    height->setRangeReversed(options_.height.step < 0);
    height->setLabel(heightCaption);
    if (options_.timeSource == TimeSource::kOrder) {
      time->setLabel(QStringLiteral("file"));
    } else {
      time->setTicker(QSharedPointer<TimeTicker>::create());
      time->setLabel(QStringLiteral("time (UTC)"));
    }
    // One time axis for all: its labels under the lowest panel only.
    const bool lowest = q + 1 == count;
    time->setTickLabels(lowest);
    if (!lowest) time->setLabel({});

    // The values' colours, the grey of the cells without signal, and the background in the gaps.
    panel.cells = new CampaignCells(time, height);
    panel.gradient = GradientOf(ScaleStops(ScaleKindOf(name)));
    panel.cells->SetColorTable(CellColourTable(panel.gradient));

    panel.scale = new QCPColorScale(this);
    grid->addElement(static_cast<int>(q), 1, panel.scale);
    panel.scale->setType(QCPAxis::atRight);
    panel.scale->setGradient(panel.gradient);
    panel.scale->setLabel(QString::fromStdString(QuantityCaption(name, options_.shiftUnit)));
    // The panels' plots line up left and right; each colour bar with its panel's plot.
    auto* level = new QCPMarginGroup(this);
    panel.rect->setMarginGroup(QCP::msLeft | QCP::msRight, sides);
    panel.rect->setMarginGroup(QCP::msTop | QCP::msBottom, level);
    panel.scale->setMarginGroup(QCP::msTop | QCP::msBottom, level);
    panels_.push_back(panel);
  }
}

void CampaignChart::ShowAxesAndScales(const std::vector<ValueRange>& ranges) {
  const CampaignSection& s = *section_;
  title_->setText(TitleOf(s, options_.timeSource));
  const double start = s.Start();
  const double end = s.End();
  const int rows = std::max(s.rows, 1);
  const double low = options_.height.At(0) - options_.height.step / 2;
  const double high = options_.height.At(rows - 1) + options_.height.step / 2;
  for (Panel& panel : panels_) {
    QCPAxis* time = panel.rect->axis(QCPAxis::atBottom);
    // A little room each side, so that the axis lines draw over no file's column.
    time->setRange(start - kTimeMargin * (end - start), end + kTimeMargin * (end - start));
    if (auto ticker = time->ticker().dynamicCast<TimeTicker>()) ticker->SetSpan(end - start);
    panel.rect->axis(QCPAxis::atLeft)->setRange(QCPRange(low, high).bounded(-1e300, 1e300));
    const ValueRange range = panel.quantity < ranges.size() ? ranges[panel.quantity] : ValueRange{};
    panel.scale->setDataRange(QCPRange(range.lo, range.hi));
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
QCPColorGradient CampaignChart::PanelGradient(int panel) const {
  return panels_.at(static_cast<std::size_t>(panel)).gradient;
}
CampaignCells* CampaignChart::PanelCells(int panel) const {
  return panels_.at(static_cast<std::size_t>(panel)).cells;
}

int CampaignChart::ColumnAtPixel(double x) const {
  if (panels_.empty() || !section_) return -1;
  return panels_.front().cells->ColumnUnder(x);
}

int CampaignChart::RowAtPixel(int panel, double y) const {
  if (!section_ || panel < 0 || panel >= PanelCount()) return -1;
  return panels_[static_cast<std::size_t>(panel)].cells->RowUnder(y);
}

void CampaignChart::updateLayout() {
  QCustomPlot::updateLayout();
  if (!panels_.empty() && cellsStale_) FillCells();
}

void CampaignChart::FillCells() {
  cellsStale_ = false;
  const CampaignSection& s = *section_;
  // The levels of the panels' cells are worked out side by side, the first panel's on this
  // thread; where they lie on the pixels is each panel's layout, at its paint.
  std::vector<QCPRange> ranges;
  for (const Panel& panel : panels_) ranges.push_back(panel.scale->dataRange());
  std::vector<std::vector<std::uint16_t>> cells(panels_.size());
  auto level = [&](std::size_t p) { cells[p] = CellIndices(s, panels_[p].quantity, ranges[p]); };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t p = 1; p < panels_.size(); ++p) helpers.emplace_back(level, p);
    if (!panels_.empty()) level(0);
  }  // the helpers join here
  const int columns = static_cast<int>(s.columns.size());
  for (std::size_t p = 0; p < panels_.size(); ++p) panels_[p].cells->SetCells(std::move(cells[p]), columns);
}

}  // namespace orrimap
