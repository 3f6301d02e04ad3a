#pragma once
// Messages of the logic shown as modal message boxes.
#include <QString>

#include "base/user_messages.h"

class QWidget;

namespace orrimap {

class GuiMessages : public UserMessages {
 public:
  explicit GuiMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void ShowMessage(const std::string& text) override;
  // Question icon, buttons Yes and No, Yes the default; Escape answers No.
  bool AskYesNo(const std::string& text) override;
  // Buttons OK (the default; Escape too) and "Skip the rest".
  bool ShowMessageOrSkipRest(const std::string& text) override;

 private:
  QWidget* parent_;
};

// The text of a message as a message box shows it: "\r\n" becomes a line break.
QString MessageBoxText(const std::string& text);
// The caption of the second button of a message in a run.
inline constexpr const char* kSkipRestCaption = "Skip the rest";
// The caption of every message box: the application's title, "Tolva Viewer".
QString ApplicationTitle();

}  // namespace orrimap
