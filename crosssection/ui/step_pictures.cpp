/*
 * Paints the step buttons' pictures as 16 x 16 icons on a transparent ground: StepPicture has Draw
 * paint the same shape twice, blue for an enabled button and grey for a disabled one.
 */
#include "crosssection/ui/step_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orrimap {

namespace {
constexpr int kSide = 16;

// A triangle pointing left or right whose tip is at x = tipX.
QPainterPath Triangle(double tipX, bool forward) {
  const double width = 6.0;
  const double baseX = forward ? tipX - width : tipX + width;
  QPainterPath path;
  path.moveTo(tipX, kSide / 2.0);
  path.lineTo(baseX, 3.0);
  path.lineTo(baseX, kSide - 3.0);
  path.closeSubpath();
  return path;
}

QPixmap Draw(StepPictureKind kind, const QColor& colour) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const bool forward = kind == StepPictureKind::NextRecord || kind == StepPictureKind::NextSet;
  const bool wholeSet = kind == StepPictureKind::PrevSet || kind == StepPictureKind::NextSet;
  // The two tips lie 6 apart, exactly one triangle's width, so the shapes touch without
  // overlapping: forward they cover x 2.5 to 8.5 and 8.5 to 14.5, backward 1.5 to 7.5 and 7.5 to
  // 13.5.
  if (wholeSet) {
    painter.drawPath(Triangle(forward ? 8.5 : 1.5, forward));
    painter.drawPath(Triangle(forward ? 14.5 : 7.5, forward));
  } else {
    painter.drawPath(Triangle(forward ? 11.5 : 4.5, forward));
  }
  return pixmap;
}
}  // namespace

QIcon StepPicture(StepPictureKind kind) {
  QIcon icon;
  icon.addPixmap(Draw(kind, QColor(0, 0, 160)), QIcon::Normal);
  icon.addPixmap(Draw(kind, QColor(160, 160, 160)), QIcon::Disabled);
  return icon;
}

}  // namespace orrimap
