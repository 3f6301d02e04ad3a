/*
 * Overrides the QSpinBox hooks for typed text: validate lets unfinished text stand, while fixup
 * and valueFromText settle it into a number within the limits.
 */
#include "app/ui/SpinEdit.h"

#include <algorithm>

namespace orrimap {

SpinEdit::SpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(value);
}

int SpinEdit::Value() {
  // Without this step value() could still give the number from before the typing.
  interpretText();
  return value();
}

QValidator::State SpinEdit::validate(QString& text, int& /*pos*/) const {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // Anything may be typed; only a number within the limits is final.
  return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// With limits 1 to 100, "250" becomes "100" and "abc" becomes "1".
void SpinEdit::fixup(QString& text) const { text = QString::number(valueFromText(text)); }

int SpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) return minimum();
  return std::clamp(v, minimum(), maximum());
}

}  // namespace orrimap
