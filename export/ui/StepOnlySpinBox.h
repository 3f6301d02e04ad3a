#pragma once
// A number selector whose number cannot be typed, pasted or dropped, only stepped: with the
// arrow buttons, the up and down keys (and the wheel). QAbstractSpinBox::setReadOnly would
// stop the stepping too, so only the text field inside is made read-only.
#include <QSpinBox>

namespace orrimap {

class StepOnlySpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit StepOnlySpinBox(QWidget* parent = nullptr);
};

}  // namespace orrimap
