/*
 * Draws the program's picture from code and lays out the About dialog around it. ProgramPicture
 * colours a small grid of cells and a bar from one palette, and the dialog shows the result at 64
 * pixels.
 */
#include "app/ui/TAboutBox.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "map/palette.h"

namespace orrimap {

QPixmap ProgramPicture(int size) {
  Palette palette{};
  BuildPalette(palette, 8);
  auto colorAt = [&palette](double s) {
    // The clamp keeps the index within 0 to 255; a strength of 0.5 gives entry 127.
    const ColorValue c = palette[static_cast<std::size_t>(std::clamp(s, 0.0, 1.0) * 255)];
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
  };
  QPixmap picture(size, size);
  picture.fill(Qt::white);
  QPainter p(&picture);
  const int cells = 12;
  const double map = size * 0.78;  // the map; the bar to its right
  const double cell = map / cells;
  for (int row = 0; row < cells; ++row) {
    // A line drifting across the band as it rises, as in a recorded spectrum.
    const double centre = 3.0 + row * 0.5;
    for (int col = 0; col < cells; ++col) {
      // A bell curve over a floor of 0.1: in row 0 the centre is 3, so column 3 gets 1.0 and
      // column 5, with d = 1, about 0.43.
      const double d = (col - centre) / 2.0;
      const double s = 0.1 + 0.9 * std::exp(-d * d);
      // Row 0 lies at the bottom, as y grows downwards in a pixmap. The extra half pixel makes
      // neighbours overlap, so that no white seams show between cells of fractional size.
      p.fillRect(QRectF(col * cell, map - (row + 1) * cell, cell + 0.5, cell + 0.5), colorAt(s));
    }
  }
  const double barLeft = size * 0.86;
  const double barWidth = size * 0.1;
  for (int i = 0; i < 32; ++i)
    p.fillRect(QRectF(barLeft, map - (i + 1) * map / 32, barWidth, map / 32 + 0.5), colorAt(i / 31.0));
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(QRectF(0.5, 0.5, map - 1, map - 1));
  // Painting has to end before the pixmap is handed out.
  p.end();
  return picture;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Orrimap"));
  setFixedSize(304, 238);
  setModal(true);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  picture->setPixmap(ProgramPicture(64));
  auto* product = new QLabel(QStringLiteral("Pelorin Tolva Viewer"), this);
  product->setObjectName(QStringLiteral("ProductName"));
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  big.setBold(true);
  product->setFont(big);
  auto* version = new QLabel(QStringLiteral("Version 1.02"), this);
  version->setObjectName(QStringLiteral("Version"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(16, 16, 16, 12);
  grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(product, 0, 1, Qt::AlignBottom);
  grid->addWidget(version, 1, 1, Qt::AlignTop);
  // Row 2 holds nothing and takes the spare height, which keeps OK at the bottom.
  grid->setRowStretch(2, 1);
  grid->addWidget(ok, 3, 0, 1, 2, Qt::AlignHCenter);
  grid->setColumnStretch(1, 1);
}

}  // namespace orrimap
