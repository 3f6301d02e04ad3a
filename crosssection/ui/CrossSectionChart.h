#pragma once
// The chart of the cross-section window: a QCustomPlot whose top margin is a share of its
// height, in every picture of it (screen, clipboard), not a fixed number of pixels.
#include <qcustomplot.h>

namespace orrimap {

class CrossSectionChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit CrossSectionChart(QWidget* parent = nullptr);

  static constexpr double kTopMarginShare = 0.02;

 protected:
  void updateLayout() override;
};

}  // namespace orrimap
