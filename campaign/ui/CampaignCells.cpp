#include "campaign/ui/CampaignCells.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "campaign/campaign_readout.h"
#include "campaign/colour_scale.h"

namespace orrimap {

std::vector<int> ColumnsOfPixels(const CampaignSection& section, const QCPAxis& time, int left, int width,
                                 double ratio) {
  std::vector<int> columns(static_cast<std::size_t>(std::max(width, 0)), -1);
  for (int x = 0; x < width; ++x)
    columns[static_cast<std::size_t>(x)] =
        ColumnAtTime(section.spans, time.pixelToCoord((left + x + 0.5) / ratio));
  return columns;
}

std::vector<int> RowsOfPixels(const HeightAxis& axis, int rows, const QCPAxis& heights, int top, int height,
                              double ratio) {
  std::vector<int> out(static_cast<std::size_t>(std::max(height, 0)), -1);
  for (int y = 0; y < height; ++y)
    out[static_cast<std::size_t>(y)] = RowAtHeight(axis, rows, heights.pixelToCoord((top + y + 0.5) / ratio));
  return out;
}

namespace {
// The scale's levels, as its gradient (of this many) tells a value's colour.
constexpr int kLevels = 256;
}  // namespace

std::vector<std::uint32_t> CellColourTable(QCPColorGradient gradient) {
  std::vector<std::uint32_t> table(kLevels + 2);
  // The middle of level i on a range of one level per unit.
  for (int i = 0; i < kLevels; ++i)
    table[static_cast<std::size_t>(i)] = gradient.color(i + 0.5, QCPRange(0, kLevels - 1));
  table[kNoSignalCell] = QColor(kNoSignalColour.r, kNoSignalColour.g, kNoSignalColour.b).rgba();
  table[kNoValueCell] = 0;  // the background shows
  return table;
}

std::vector<std::uint16_t> CellIndices(const CampaignSection& section, std::size_t quantity,
                                       const QCPRange& range) {
  const std::size_t columns = section.columns.size();
  const auto rows = static_cast<std::size_t>(std::max(section.rows, 0));
  std::vector<std::uint16_t> cells(rows * columns);
  // A value's level as the gradient finds it: (value - lower) x (levels - 1) / size, truncated,
  // within the levels (above the range: the top level).
  const double factor = (kLevels - 1) / range.size();
  for (std::size_t c = 0; c < columns; ++c) {
    const CampaignColumn& column = *section.columns[c];
    for (std::size_t r = 0; r < rows; ++r) {
      std::uint16_t& cell = cells[r * columns + c];
      if (column.noSignal[r] != 0) {
        cell = kNoSignalCell;
        continue;
      }
      const double v = column.Value(quantity, static_cast<int>(r));
      if (std::isnan(v)) {
        cell = kNoValueCell;
        continue;
      }
      const double level = (v - range.lower) * factor;
      cell = !(level >= 0) ? 0 : level >= kLevels - 1 ? kLevels - 1 : static_cast<std::uint16_t>(level);
    }
  }
  return cells;
}

CampaignCells::CampaignCells(QCPAxis* time, QCPAxis* height) : IndexImagePlottable(time, height) {}

void CampaignCells::SetSection(std::shared_ptr<const CampaignSection> section, const HeightAxis& axis) {
  section_ = std::move(section);
  axis_ = axis;
  InvalidateLayout();
}

GridPixels CampaignCells::LayOutPixels(const QRect& area, double ratio) const {
  const QRect device = DevicePixels(area, ratio);
  if (!section_) return GridLayout({}, {});
  std::vector<int> rows =
      RowsOfPixels(axis_, section_->rows, *valueAxis(), device.top(), device.height(), ratio);
  // The cells stay within the panel: the line the chart shows above it (the draw area reaches a
  // line higher) is the panel's edge, where the read-out and a click name no cell.
  const int panelTop = qRound(valueAxis()->axisRect()->rect().top() * ratio) - device.top();
  std::fill(rows.begin(), rows.begin() + std::clamp(panelTop, 0, static_cast<int>(rows.size())), -1);
  return GridLayout(ColumnsOfPixels(*section_, *keyAxis(), device.left(), device.width(), ratio),
                    std::move(rows));
}

double CampaignCells::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

QCPRange CampaignCells::getKeyRange(bool& foundRange, QCP::SignDomain) const {
  foundRange = false;
  return {};
}

QCPRange CampaignCells::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
  foundRange = false;
  return {};
}

void CampaignCells::drawLegendIcon(QCPPainter*, const QRectF&) const {}

}  // namespace orrimap
