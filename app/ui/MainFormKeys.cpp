#include "app/ui/MainFormKeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "app/ui/MainFormControls.h"
#include "app/ui/SpinEdit.h"

namespace orrimap {

namespace {
// "hint (key)", or the key alone for a control without a hint.
void NameKeyInToolTip(QWidget* w, const QString& key) {
  const QString hint = w->toolTip();
  w->setToolTip(hint.isEmpty() ? key : hint + QStringLiteral(" (") + key + QLatin1Char(')'));
}

void PressOnKey(QWidget* window, const QKeySequence& key, QAbstractButton* button) {
  auto* shortcut = new QShortcut(key, window);
  QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
  NameKeyInToolTip(button, key.toString(QKeySequence::PortableText));
}

// Enter (either key) in `field` presses `button`. A text field lets Enter through to the
// window's shortcuts, so the shortcut sits on the field alone.
void PressOnEnterIn(QWidget* field, QAbstractButton* button) {
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut =
        new QShortcut(QKeySequence(key), field, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
  }
  NameKeyInToolTip(field, QStringLiteral("Enter: Load/Disp"));
}
}  // namespace

void InstallMainFormKeys(QWidget* window, const MainFormControls& c) {
  for (QWidget* field : {static_cast<QWidget*>(c.FNameEdit), static_cast<QWidget*>(c.NSetsEdit),
                         static_cast<QWidget*>(c.NHtsEdit)})
    PressOnEnterIn(field, c.LoadBtn);
  NameKeyInToolTip(c.LoadBtn, QStringLiteral("Enter"));
  // A text field with the focus takes Ctrl+C for its own text before this shortcut sees it.
  PressOnKey(window, QKeySequence(Qt::CTRL | Qt::Key_C), c.CopyBtn);
  PressOnKey(window, QKeySequence(Qt::CTRL | Qt::Key_O), c.FileBtn);
  PressOnKey(window, QKeySequence(Qt::CTRL | Qt::Key_P), c.PrintBtn);
  PressOnKey(window, QKeySequence(Qt::CTRL | Qt::Key_S), c.SaveAsciiBtn);
  PressOnKey(window, QKeySequence(Qt::Key_F1), c.AboutBtn);
  PressOnKey(window, QKeySequence(Qt::CTRL | Qt::Key_T), c.CampaignBtn);
}

void InstallCampaignKey(QWidget* window, QAbstractButton* campaignBtn) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), window);
  QObject::connect(shortcut, &QShortcut::activated, campaignBtn, &QAbstractButton::click);
}

}  // namespace orrimap
