#pragma once
// Follow newest: while its check box is checked, watches the folder of the file named in the
// file name field and loads the folder's newest file (under the file dialog's filter of the
// current file, as previous/next step) once its size has stopped changing for a second (see
// app/newest_file.h). The load goes through `load`, with the current NSET, NHTS and display
// options; "Ready." then tells that it moved to a new file. Unchecking stops the watching at
// once. A settled file that does not yet hold NSET x NHTS records is still being written: it
// is not loaded (so no message box stops the following), the status line tells how far it has
// come through `tell`, and it loads once complete and settled, unless a newer file has come.
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <string>

#include "app/newest_file.h"

class QFileSystemWatcher;
class QTimer;

namespace orrimap {

struct MainFormControls;

class FollowNewest : public QObject {
 public:
  // The file to load and what "Ready." tells after it.
  using Load = std::function<void(const QString& file, const QString& place)>;
  // The full path of the file on screen; empty when nothing is loaded.
  using Shown = std::function<std::string()>;
  // A text for the status line.
  using Tell = std::function<void(const QString& text)>;

  // Follows while c.FollowNewestCheckBox is checked, from the file named in c.FNameEdit, for
  // loads of c.NSetsEdit x c.NHtsEdit records.
  FollowNewest(const MainFormControls& c, Shown shown, Load load, Tell tell);

  // How long a file's size must stay the same before it is loaded (a second).
  void SetSettleInterval(std::chrono::milliseconds interval);
  bool IsWatching() const;

 private:
  void Toggle(bool on);
  void Look();
  void Watch(const QString& folder, const QString& file);

  const MainFormControls& c_;
  Shown shown_;
  Load load_;
  Tell tell_;
  QFileSystemWatcher* watcher_;
  QTimer* settle_;  // the next look while the newest file settles
  std::chrono::milliseconds interval_{1000};
  NewestFileFollower follower_{interval_};
};

}  // namespace orrimap
