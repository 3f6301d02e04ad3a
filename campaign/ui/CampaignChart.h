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
#include "campaign/ui/CampaignCells.h"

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

  // Shows `section`, replacing what was shown, each quantity on its range (RangesOf). The cells
  // are laid out one per pixel of the panels (CampaignCells), at every size the panels are given.
  void SetSection(std::shared_ptr<const CampaignSection> section, const CampaignPlotOptions& options);
  // The same with the ranges worked out already (one per quantity, as RangesOf gives them): a
  // section that grows keeps its panels, and only its axes, title, scales and cells change.
  void SetSection(std::shared_ptr<const CampaignSection> section, const CampaignPlotOptions& options,
                  const std::vector<ValueRange>& ranges);

  // The panels' number, the range of panel `panel`'s colour scale, and its parts.
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QCPRange PanelRange(int panel) const;
  QCPAxisRect* PanelRect(int panel) const;
  QCPColorScale* PanelScale(int panel) const;
  QCPColorGradient PanelGradient(int panel) const;
  CampaignCells* PanelCells(int panel) const;

  // The section shown; none before the first SetSection.
  const std::shared_ptr<const CampaignSection>& Section() const { return section_; }

  // The column (in the section, from 0) drawn under the chart's pixel column x (the pixel holding
  // x) in the panels, or -1; the row drawn under pixel row y of panel `panel`, or -1: the cells'
  // own layout.
  int ColumnAtPixel(double x) const;
  int RowAtPixel(int panel, double y) const;

 protected:
  void updateLayout() override;

 private:
  struct Panel {
    QCPAxisRect* rect = nullptr;
    CampaignCells* cells = nullptr;
    QCPColorScale* scale = nullptr;
    QCPColorGradient gradient;
    std::size_t quantity = 0;
  };
  void BuildPanels();
  void ShowAxesAndScales(const std::vector<ValueRange>& ranges);
  void FillCells();

  std::shared_ptr<const CampaignSection> section_;
  CampaignPlotOptions options_;
  QCPTextElement* title_ = nullptr;
  std::vector<Panel> panels_;
  bool cellsStale_ = true;  // the cells' levels are not yet those of the section and its ranges
};

}  // namespace orrimap
