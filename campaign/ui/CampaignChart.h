#pragma once
// A campaign's time-height sections on one chart: one panel per quantity, stacked top down with
// one shared time axis (UTC dates and times that fit the span, or the files' positions), the
// rows up the side, each panel with its colour bar captioned with the quantity and its unit. A
// cell with no signal is grey, on no scale; a gap between the files is left blank. The title
// names the files' folder and the time span. The picture of timeheight, and the viewer's Campaign
// window, draw this chart.
#include <qcustomplot.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/campaign_section.h"
#include "campaign/file_time.h"
#include "campaign/height_axis.h"

namespace orrimap {

struct CampaignPlotOptions {
  std::vector<QuantityRange> ranges;  // --range: a quantity's scale given; else its robust range
  HeightAxis height;
  std::string shiftUnit = "1";  // the unit of the Doppler shift and the width ("1": points)
  TimeSource timeSource = TimeSource::kModified;
};

class CampaignChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit CampaignChart(QWidget* parent = nullptr);

  // Shows `section`, replacing what was shown. The cells are laid out along the time axis one per
  // pixel of the panels' width, again whenever that width changes.
  void SetSection(std::shared_ptr<const CampaignSection> section, const CampaignPlotOptions& options);

  // The panels' number, the range of panel `panel`'s colour scale, and its plottables.
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QCPRange PanelRange(int panel) const;
  QCPAxisRect* PanelRect(int panel) const;
  QCPColorScale* PanelScale(int panel) const;
  QCPColorMap* PanelValues(int panel) const;

  // The section shown; none before the first SetSection.
  const std::shared_ptr<const CampaignSection>& Section() const { return section_; }

  // The column (in the section, from 0) under the chart's pixel column x, or -1.
  int ColumnAtPixel(double x) const;

 protected:
  void updateLayout() override;

 private:
  struct Panel {
    QCPAxisRect* rect = nullptr;
    QCPColorMap* values = nullptr;
    QCPColorMap* noSignal = nullptr;
    QCPColorScale* scale = nullptr;
    std::size_t quantity = 0;
  };
  void BuildPanels(const CampaignPlotOptions& options);
  void FillCells(int bins);

  std::shared_ptr<const CampaignSection> section_;
  std::vector<Panel> panels_;
  int bins_ = 0;  // the time bins the cells were last laid out in
};

}  // namespace orrimap
