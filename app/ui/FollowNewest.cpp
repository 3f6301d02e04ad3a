/*
 * Leads watcher signals, a one-shot timer and the check box to one function, Look, which starts
 * afresh each time: it finds the newest file, points the watcher at it, lets NewestFileFollower
 * decide, then loads, reports or sets the timer. What was loaded last and since when a size has
 * stood still is kept in the follower, so Toggle calls Start before the first Look.
 */
#include "app/ui/FollowNewest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <system_error>

#include "app/ui/MainFormControls.h"
#include "app/ui/SpinEdit.h"

namespace orrimap {

namespace {
// While a message box waits for its answer, a look waits this long.
constexpr std::chrono::milliseconds kBusyRetry{250};

// An unreadable size counts as 0, so the same path seen later with a real size differs from this
// entry and is loaded once settled.
std::optional<SeenFile> OnScreen(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return SeenFile{path, ec ? 0 : size};
}

// With 225 records wanted, 100 whole ones give "100 of 225"; once there are 225 or more, what
// holds the load back is a record in part, which the second text tells.
QString WaitingText(const NewestFileFollower::Waiting& w, int records) {
  const QString name = QFileInfo(QFile::decodeName(w.path.c_str())).fileName();
  if (w.records < static_cast<std::uint64_t>(records))
    return QStringLiteral("Waiting for %1: %2 of %3 records.").arg(name).arg(w.records).arg(records);
  return QStringLiteral("Waiting for %1: %2 records and part of the next.").arg(name).arg(w.records);
}
}  // namespace

FollowNewest::FollowNewest(const MainFormControls& c, Shown shown, Load load, Tell tell)
    : QObject(c.FollowNewestCheckBox),
      c_(c),
      shown_(std::move(shown)),
      load_(std::move(load)),
      tell_(std::move(tell)),
      watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  connect(c_.FollowNewestCheckBox, &QCheckBox::toggled, this, &FollowNewest::Toggle);
  // A file created, renamed or removed in the folder, or the newest file written to.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FollowNewest::Look);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FollowNewest::Look);
  connect(settle_, &QTimer::timeout, this, &FollowNewest::Look);
}

void FollowNewest::SetSettleInterval(std::chrono::milliseconds interval) {
  interval_ = interval;
  follower_.SetSettle(interval);
}

bool FollowNewest::IsWatching() const { return !watcher_->directories().isEmpty(); }

void FollowNewest::Toggle(bool on) {
  settle_->stop();
  if (!on) {
    Watch(QString(), QString());
    return;
  }
  follower_.Start(OnScreen(shown_()));
  Look();
}

// Touches the watcher where a path differs; empty names clear it. Qt stops watching a file that is
// removed, so files() then no longer matches and the next look adds a recreated file again.
void FollowNewest::Watch(const QString& folder, const QString& file) {
  const QStringList folders = watcher_->directories();
  if (folders != QStringList{folder}) {
    if (!folders.isEmpty()) watcher_->removePaths(folders);
    if (!folder.isEmpty()) watcher_->addPath(folder);
  }
  const QStringList files = watcher_->files();
  if (files != QStringList{file}) {
    if (!files.isEmpty()) watcher_->removePaths(files);
    if (!file.isEmpty()) watcher_->addPath(file);
  }
}

void FollowNewest::Look() {
  if (!c_.FollowNewestCheckBox->isChecked()) return;
  if (QApplication::activeModalWidget() != nullptr) {  // a load's message box is waiting
    settle_->start(kBusyRetry);
    return;
  }
  const QFileInfo current(QDir::fromNativeSeparators(c_.FNameEdit->text()));
  const QString folder = current.absolutePath();
  const std::optional<SeenFile> newest =
      NewestFile(QFile::encodeName(folder).toStdString(), FilterFor(current.fileName().toStdString()));
  // Watched before the decision, so that a write during the settling time brings a new look.
  Watch(folder, newest ? QFile::decodeName(newest->path.c_str()) : QString());
  // As many records as the load will read. The values as they stand: taking in the typed text
  // here would rewrite a field the user is typing in.
  const int records = c_.NSetsEdit->value() * c_.NHtsEdit->value();
  const NewestFileFollower::Decision decision =
      follower_.Look(newest, NewestFileFollower::Clock::now(), static_cast<std::uint64_t>(records));
  if (decision.lookIn) {
    // Rounded up: 400.3 ms becomes 401, since a look after 400 could come just too early and need
    // another. Starting a running timer resets it.
    settle_->start(std::chrono::ceil<std::chrono::milliseconds>(*decision.lookIn));
    return;
  }
  // No timer is set: the next write or a newer file makes the watcher call Look.
  if (decision.waiting) {
    tell_(WaitingText(*decision.waiting, records));
    return;
  }
  if (!decision.load) return;
  const QString file = QFile::decodeName(decision.load->c_str());
  const QString name = QFileInfo(file).fileName();
  // Compared before load_, which can change the file on screen.
  const bool moved = shown_() != *decision.load;
  load_(QDir::toNativeSeparators(file), moved ? QStringLiteral("Followed to the newest file, %1").arg(name)
                                              : QStringLiteral("%1 grew and was loaded again").arg(name));
}

}  // namespace orrimap
