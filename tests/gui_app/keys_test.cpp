// The main window's keys: each presses its button (whose click the other tests follow), from
// where the focus may be. The tooltips that name the keys are in the controls' table.
#include <QSignalSpy>
#include <QToolButton>
#include <map>

#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using Keys = MainFormTest;

TEST_F(Keys, EachKeyPressesItsButtonFromWhereTheFocusIs) {
  struct Case {
    const char* name;
    const char* focus;  // object name of the control with the focus
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* button;  // nullptr: no button is pressed
  };
  const Case cases[] = {
      {"Enter in the file name", "FNameEdit", Qt::Key_Return, Qt::NoModifier, "LoadBtn"},
      {"keypad Enter in the file name", "FNameEdit", Qt::Key_Enter, Qt::KeypadModifier, "LoadBtn"},
      {"Enter in NSET", "NSetsEdit", Qt::Key_Return, Qt::NoModifier, "LoadBtn"},
      {"Enter in NHTS", "NHtsEdit", Qt::Key_Return, Qt::NoModifier, "LoadBtn"},
      {"Enter in the colour set does not load", "ColorSetSpinEdit", Qt::Key_Return, Qt::NoModifier, nullptr},
      {"Ctrl+O", "MainChart", Qt::Key_O, Qt::ControlModifier, "FileBtn"},
      {"Ctrl+O in a text field", "FNameEdit", Qt::Key_O, Qt::ControlModifier, "FileBtn"},
      {"Ctrl+C on the chart", "MainChart", Qt::Key_C, Qt::ControlModifier, "CopyBtn"},
      {"Ctrl+C on a button", "LoadBtn", Qt::Key_C, Qt::ControlModifier, "CopyBtn"},
      {"Ctrl+C in the file name copies its text", "FNameEdit", Qt::Key_C, Qt::ControlModifier, nullptr},
      {"Ctrl+C in NSET copies its text", "NSetsEdit", Qt::Key_C, Qt::ControlModifier, nullptr},
      {"Ctrl+P", "MainChart", Qt::Key_P, Qt::ControlModifier, "PrintBtn"},
      {"Ctrl+S", "NHtsEdit", Qt::Key_S, Qt::ControlModifier, "SaveAsciiBtn"},
      {"F1", "MainChart", Qt::Key_F1, Qt::NoModifier, "AboutBtn"},
  };
  const char* const buttons[] = {"LoadBtn", "FileBtn", "CopyBtn", "PrintBtn", "SaveAsciiBtn", "AboutBtn"};
  // Only which button is pressed counts here: what a click does is the other tests' business.
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
  for (const char* b : buttons) {
    auto* button = Find<QAbstractButton>(b);
    QObject::disconnect(button, &QAbstractButton::clicked, form_.get(), nullptr);
    spies[b] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
  }
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* focus = Find<QWidget>(c.focus);
    focus->setFocus();
    ASSERT_TRUE(focus->hasFocus());
    for (auto& [name, spy] : spies) spy->clear();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key), c.modifiers);
    for (auto& [name, spy] : spies) {
      SCOPED_TRACE(name);
      EXPECT_EQ(spy->count(), c.button && name == c.button ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace orrimap::gui_test
