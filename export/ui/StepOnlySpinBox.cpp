/*
 * Lets the number be stepped while its text stays read-only.
 */
#include "export/ui/StepOnlySpinBox.h"

#include <QLineEdit>

namespace orrimap {

StepOnlySpinBox::StepOnlySpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }

}  // namespace orrimap
