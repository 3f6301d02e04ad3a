/*
 * Turns button clicks and keys into a load of the neighbouring file. The shortcuts and page keys
 * click the arrow buttons, so they all end in Step, which asks StepFile for the neighbour of the
 * file named in the field and passes its path and place to the callback.
 */
#include "app/ui/FileStepper.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "app/file_sequence.h"
#include "app/ui/MainFormControls.h"

namespace orrimap {

namespace {
// A null `w`, when nothing has the focus, counts as no text field, since qobject_cast of null
// gives null.
bool IsTextField(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}
}  // namespace

// `c` is kept by reference, so it must outlive this object, which `window` owns as its Qt parent.
FileStepper::FileStepper(QWidget* window, const MainFormControls& c, Load load)
    : QObject(window), c_(c), load_(std::move(load)) {
  connect(c.PrevFileBtn, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(c.NextFileBtn, &QToolButton::clicked, this, [this] { Step(+1); });
  auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), window);
  auto* forward = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), window);
  // Going through click() means that disabling a button turns its shortcut off too.
  connect(back, &QShortcut::activated, c.PrevFileBtn, &QToolButton::click);
  connect(forward, &QShortcut::activated, c.NextFileBtn, &QToolButton::click);
  // Page Up and Page Down reach the window when the control with the focus leaves them alone;
  // a text field's are its own (the spin edits step their value with them).
  window->installEventFilter(this);
}

bool FileStepper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool page = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
  if (!page || key->modifiers() != Qt::NoModifier || IsTextField(QApplication::focusWidget()))
    return QObject::eventFilter(watched, event);
  (key->key() == Qt::Key_PageUp ? c_.PrevFileBtn : c_.NextFileBtn)->click();
  // Handled here, so the window itself does not get the key as well.
  return true;
}

void FileStepper::Step(int direction) {
  const std::optional<FileStep> step =
      StepFile(QDir::fromNativeSeparators(c_.FNameEdit->text()).toStdString(), direction);
  if (!step) {
    QApplication::beep();
    return;
  }
  load_(QDir::toNativeSeparators(QString::fromStdString(step->path)),
        QStringLiteral("file %1 of %2").arg(step->number).arg(step->count));
}

}  // namespace orrimap
