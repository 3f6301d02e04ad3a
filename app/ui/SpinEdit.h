#pragma once
// A spin edit whose text may be typed freely: when it loses the focus (or a command reads it)
// a number outside the limits is brought back into them, and text that is not a number reads
// as the lower limit.
#include <QSpinBox>

namespace orrimap {

class SpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  SpinEdit(int minimum, int maximum, int value, QWidget* parent = nullptr);

  // The value after the typed text has been taken in (clamped, or the minimum).
  int Value();

  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;

 protected:
  int valueFromText(const QString& text) const override;
};

}  // namespace orrimap
