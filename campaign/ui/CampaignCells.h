#pragma once
// The cells of one panel of a campaign chart as one picture laid on the panel's pixels one to
// one: each pixel shows the file's column under its centre along the time axis and the row
// under its centre up the side, in its value's colour, grey where the record has no signal, and
// nothing (the background) in a gap or where the quantity is not defined. Laid out anew only
// when the panel's size or the section changes; drawing is a copy of the picture.
#include <qcustomplot.h>

#include <QImage>
#include <vector>

#include "campaign/campaign_section.h"
#include "campaign/height_axis.h"

namespace orrimap {

// The section's column under each pixel column of a panel `width` pixels wide whose time axis
// is `time`, and the row under each pixel row of a panel `height` pixels high whose height axis
// is `heights`: -1 where there is none. The pointer's read-out and click take the pixel under the
// pointer by the same rule.
std::vector<int> ColumnsOfPixels(const CampaignSection& section, const QCPAxis& time, int left, int width);
std::vector<int> RowsOfPixels(const HeightAxis& axis, int rows, const QCPAxis& heights, int top, int height);

// The picture of quantity `quantity` (a position in the selection) of `section`, with the
// columns and rows of its pixels as above, coloured by `gradient` over `range`.
QImage CellsPicture(const CampaignSection& section, std::size_t quantity, const std::vector<int>& columns,
                    const std::vector<int>& rows, QCPColorGradient gradient, const QCPRange& range);

class CampaignCells : public QCPAbstractPlottable {
  Q_OBJECT
 public:
  CampaignCells(QCPAxis* time, QCPAxis* height);

  // The picture to lay over the panel, made for its size.
  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }

  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  QImage picture_;
};

}  // namespace orrimap
