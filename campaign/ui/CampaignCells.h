#pragma once
// The cells of one panel of a campaign chart as a picture of cells (gui/IndexImagePlottable.h):
// a grid of the section's rows by its files' columns, laid on the panel's pixels one to one:
// each pixel shows the file's column under its centre along the time axis and the row under its
// centre up the side, in its value's colour, grey where the record has no signal, and nothing
// (the background) in a gap or where the quantity is not defined. The pointer's read-out and
// click name the cell drawn under the pointer, by the same layout.
#include <qcustomplot.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "campaign/campaign_section.h"
#include "campaign/height_axis.h"
#include "gui/IndexImagePlottable.h"

namespace orrimap {

// The section's column under each of `width` pixel columns from device pixel column `left` of
// a panel whose time axis is `time`, and the row under each of `height` pixel rows from device
// line `top` of a panel whose height axis is `heights`: -1 where there is none. A device pixel is
// 1 / ratio of a widget pixel.
std::vector<int> ColumnsOfPixels(const CampaignSection& section, const QCPAxis& time, int left, int width,
                                 double ratio = 1.0);
std::vector<int> RowsOfPixels(const HeightAxis& axis, int rows, const QCPAxis& heights, int top, int height,
                              double ratio = 1.0);

// The cells' colour table of a quantity's scale: its 256 levels, then the grey of no signal and
// nothing (transparent).
inline constexpr std::uint16_t kNoSignalCell = 256;
inline constexpr std::uint16_t kNoValueCell = 257;
std::vector<std::uint32_t> CellColourTable(QCPColorGradient gradient);
// The cells of quantity `quantity` (a position in the selection) of `section`, row by row (cell
// (r, c) at r x columns + c), each the level of its value on `range` as the scale's gradient
// takes it, or no signal, or no value.
std::vector<std::uint16_t> CellIndices(const CampaignSection& section, std::size_t quantity,
                                       const QCPRange& range);

class CampaignCells : public IndexImagePlottable {
  Q_OBJECT
 public:
  CampaignCells(QCPAxis* time, QCPAxis* height);

  // The section whose files and rows the cells are laid out by, and the height axis of its rows
  // (the cells' levels are given apart, by SetCells).
  void SetSection(std::shared_ptr<const CampaignSection> section, const HeightAxis& axis);

  // Clicks go to the chart's own handling, not to a selection.
  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  GridPixels LayOutPixels(const QRect& area, double ratio) const override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  std::shared_ptr<const CampaignSection> section_;
  HeightAxis axis_;
};

}  // namespace orrimap
