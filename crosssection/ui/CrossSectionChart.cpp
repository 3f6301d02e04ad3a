#include "crosssection/ui/CrossSectionChart.h"

#include <cmath>

namespace orrimap {

CrossSectionChart::CrossSectionChart(QWidget* parent) : QCustomPlot(parent) {}

void CrossSectionChart::updateLayout() {
  // The viewport is the size being drawn: the widget's, or an export's.
  const int top = static_cast<int>(std::lround(kTopMarginShare * viewport().height()));
  plotLayout()->setMargins(QMargins(0, top, 0, 0));
  QCustomPlot::updateLayout();
}

}  // namespace orrimap
