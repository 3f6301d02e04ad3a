/*
 * Shows one message at a time in a label that fills the status bar. Text and colour are kept in
 * the label itself, so Text and TextColor read back what Show last set.
 */
#include "app/ui/StatusLine.h"

#include <QLabel>

namespace orrimap {

namespace {
QFont StatusFont() {
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);  // the nearest fixed-pitch face where it is not installed
  font.setFixedPitch(true);
  font.setPixelSize(15);
  return font;
}
}  // namespace

StatusLine::StatusLine(const QString& text, QWidget* parent) : QStatusBar(parent), panel_(new QLabel(this)) {
  panel_->setObjectName(QStringLiteral("StatusPanel"));
  panel_->setFont(StatusFont());
  addWidget(panel_, 1);
  Show(text, Qt::black);
}

void StatusLine::Show(const QString& text, const QColor& color) {
  panel_->setText(text);
  QPalette pal = panel_->palette();
  pal.setColor(QPalette::WindowText, color);
  panel_->setPalette(pal);
  // repaint() draws before it returns; update() would wait for the event loop, which a running
  // command holds up.
  panel_->repaint();
}

QString StatusLine::Text() const { return panel_->text(); }

QColor StatusLine::TextColor() const { return panel_->palette().color(QPalette::WindowText); }

}  // namespace orrimap
