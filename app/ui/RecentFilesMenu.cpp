/*
 * Keeps a list of recent files and mirrors it in a button's drop-down. The list changes through
 * SetFiles and Add, and both end in Rebuild, which discards the old actions and makes new ones, so
 * menu and list stay in step.
 */
#include "app/ui/RecentFilesMenu.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace orrimap {

RecentFilesMenu::RecentFilesMenu(QToolButton* button, Open open)
    : QObject(button), button_(button), menu_(new QMenu(button)), open_(std::move(open)) {
  menu_->setObjectName(QStringLiteral("RecentMenu"));
  button_->setMenu(menu_);
  Rebuild();
}

void RecentFilesMenu::SetFiles(std::vector<RecentFile> files) {
  files_ = UsableRecentFiles(files);
  Rebuild();
}

void RecentFilesMenu::Add(const RecentFile& file) {
  files_ = WithRecentFile(std::move(files_), file);
  Rebuild();
}

void RecentFilesMenu::Rebuild() {
  menu_->clear();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const RecentFile& f = files_[i];
    // Numbered 1..10, the digit underlined: 1..9, then 0 of 10.
    const QString number = i < 9 ? QStringLiteral("&") + QString::number(i + 1) : QStringLiteral("1&0");
    // A menu text takes a single & as the mark of its shortcut letter, so one in the path is
    // doubled to show as itself.
    const QString text =
        QStringLiteral("%1  %2   (NSET %3, NHTS %4)")
            .arg(number)
            .arg(QString::fromStdString(f.path).replace(QLatin1Char('&'), QStringLiteral("&&")))
            .arg(f.nsets)
            .arg(f.nhts);
    QAction* action = menu_->addAction(text);
    // Queued: the load that follows rebuilds this menu, action and all.
    connect(
        action, &QAction::triggered, this, [this, f] { open_(f); }, Qt::QueuedConnection);
  }
  // With no files the button is greyed, as its menu would be empty.
  button_->setEnabled(!files_.empty());
}

}  // namespace orrimap
