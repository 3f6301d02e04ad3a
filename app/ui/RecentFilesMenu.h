#pragma once
// The recent files' drop-down beside the file name: the last ten files loaded, newest first,
// each with the NSET and NHTS it was loaded with (see app/recent_files.h). Choosing one hands
// it to `open`, which fills the fields and loads it.
#include <QObject>
#include <functional>
#include <vector>

#include "app/recent_files.h"

class QMenu;
class QToolButton;

namespace orrimap {

class RecentFilesMenu : public QObject {
 public:
  using Open = std::function<void(const RecentFile& file)>;

  RecentFilesMenu(QToolButton* button, Open open);

  const std::vector<RecentFile>& Files() const { return files_; }
  void SetFiles(std::vector<RecentFile> files);
  // A file loaded: it goes to the head of the list.
  void Add(const RecentFile& file);

 private:
  void Rebuild();

  QToolButton* button_;
  QMenu* menu_;
  Open open_;
  std::vector<RecentFile> files_;
};

}  // namespace orrimap
