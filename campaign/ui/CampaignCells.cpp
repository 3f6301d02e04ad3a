#include "campaign/ui/CampaignCells.h"

#include <QColor>
#include <cmath>
#include <cstring>

#include "campaign/campaign_readout.h"
#include "campaign/colour_scale.h"

namespace orrimap {

std::vector<int> ColumnsOfPixels(const CampaignSection& section, const QCPAxis& time, int left, int width) {
  std::vector<int> columns(static_cast<std::size_t>(std::max(width, 0)), -1);
  for (int x = 0; x < width; ++x)
    columns[static_cast<std::size_t>(x)] = ColumnAtTime(section.spans, time.pixelToCoord(left + x + 0.5));
  return columns;
}

std::vector<int> RowsOfPixels(const HeightAxis& axis, int rows, const QCPAxis& heights, int top, int height) {
  std::vector<int> out(static_cast<std::size_t>(std::max(height, 0)), -1);
  for (int y = 0; y < height; ++y)
    out[static_cast<std::size_t>(y)] = RowAtHeight(axis, rows, heights.pixelToCoord(top + y + 0.5));
  return out;
}

QImage CellsPicture(const CampaignSection& section, std::size_t quantity, const std::vector<int>& columns,
                    const std::vector<int>& rows, QCPColorGradient gradient, const QCPRange& range) {
  const int width = static_cast<int>(columns.size());
  const int height = static_cast<int>(rows.size());
  QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  const QRgb grey = QColor(kNoSignalColour.r, kNoSignalColour.g, kNoSignalColour.b).rgba();
  // One file's column usually spans several pixel columns: its colours are worked out once, for
  // the pixel rows, and copied along.
  std::vector<QRgb> colours(static_cast<std::size_t>(height));
  int coloured = -1;
  const auto stride = static_cast<std::size_t>(picture.bytesPerLine() / 4);
  auto* bits = reinterpret_cast<QRgb*>(picture.bits());
  for (int x = 0; x < width; ++x) {
    const int c = columns[static_cast<std::size_t>(x)];
    if (c < 0) continue;
    if (c != coloured) {
      coloured = c;
      const CampaignColumn& column = *section.columns[static_cast<std::size_t>(c)];
      for (int y = 0; y < height; ++y) {
        const int row = rows[static_cast<std::size_t>(y)];
        QRgb& colour = colours[static_cast<std::size_t>(y)];
        if (row < 0) {
          colour = 0;
        } else if (column.noSignal[static_cast<std::size_t>(row)] != 0) {
          colour = grey;
        } else {
          const double v = column.Value(quantity, row);
          colour = std::isnan(v) ? 0 : gradient.color(v, range);
        }
      }
    }
    for (int y = 0; y < height; ++y)
      bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
          colours[static_cast<std::size_t>(y)];
  }
  return picture;
}

CampaignCells::CampaignCells(QCPAxis* time, QCPAxis* height) : QCPAbstractPlottable(time, height) {
  // Antialiased, the chart's painter moves by half a pixel, and the picture would land on the
  // pixels' corners.
  setAntialiased(false);
}

void CampaignCells::SetPicture(QImage picture) { picture_ = std::move(picture); }

double CampaignCells::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

QCPRange CampaignCells::getKeyRange(bool& foundRange, QCP::SignDomain) const {
  foundRange = false;
  return {};
}

QCPRange CampaignCells::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
  foundRange = false;
  return {};
}

void CampaignCells::draw(QCPPainter* painter) {
  if (picture_.isNull()) return;
  const QRect panel = keyAxis()->axisRect()->rect();
  // Pixel for pixel; a picture of an earlier size (until it is laid out anew) stretched.
  if (picture_.size() == panel.size())
    painter->drawImage(panel.topLeft(), picture_);
  else
    painter->drawImage(QRectF(panel), picture_);
}

void CampaignCells::drawLegendIcon(QCPPainter*, const QRectF&) const {}

}  // namespace orrimap
