#pragma once
// The look both charts share: the title in bold "Times New Roman", 17 pixels high.
#include <QFont>

namespace orrimap {

inline QFont ChartTitleFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setStyleHint(QFont::Serif);  // the nearest serif face where it is not installed
  font.setPixelSize(17);
  font.setBold(true);
  return font;
}

}  // namespace orrimap
