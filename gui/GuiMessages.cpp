/*
 * Puts each text in a fresh modal box over parent_. exec() returns only once the box is closed, so
 * the calling logic waits there and then gets the user's answer as a bool.
 */
#include "gui/GuiMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orrimap {

QString MessageBoxText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

QString ApplicationTitle() { return QStringLiteral("Tolva Viewer"); }

void GuiMessages::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), MessageBoxText(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool GuiMessages::ShowMessageOrSkipRest(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), MessageBoxText(text), QMessageBox::Ok, parent_);
  QPushButton* skip = box.addButton(QString::fromLatin1(kSkipRestCaption), QMessageBox::RejectRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  // An added button has no standard code of its own to test exec()'s result against, so the
  // clicked button is compared by pointer. OK and Escape both give false.
  return box.clickedButton() == skip;
}

bool GuiMessages::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), MessageBoxText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  // Closing the box from its frame counts as Escape, hence as No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace orrimap
