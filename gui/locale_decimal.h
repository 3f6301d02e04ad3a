#pragma once
// The decimal separator of the user's locale, as the windows write numbers: '.' where the
// locale's is not a single ASCII character.
#include <QLocale>
#include <QString>

namespace orrimap {

inline char LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

}  // namespace orrimap
