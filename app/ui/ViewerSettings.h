#pragma once
// What the viewer remembers between runs, through Qt's settings: the recent files, the folder
// the file dialog last used, the last NSET and NHTS, the main window's size and position,
// whether the spectral moments are shown and how they are computed. The other display options
// are not kept: they start as designed every time.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/recent_files.h"
#include "app/ui/MomentSettings.h"

class QSettings;

namespace orrimap {

struct Dimensions {
  int nsets = 0;
  int nhts = 0;
};

class ViewerSettings {
 public:
  explicit ViewerSettings(std::unique_ptr<QSettings> settings);
  ~ViewerSettings();

  // Read back as far as usable (see UsableRecentFiles).
  std::vector<RecentFile> RecentFiles() const;
  void SetRecentFiles(const std::vector<RecentFile>& files);
  QString DialogFolder() const;  // empty: none kept
  void SetDialogFolder(const QString& folder);
  // Nothing when none were kept or they lie outside 1..50.
  std::optional<Dimensions> LastDimensions() const;
  void SetLastDimensions(Dimensions d);
  QByteArray WindowGeometry() const;  // empty: none kept
  void SetWindowGeometry(const QByteArray& geometry);
  // The "Moments" box; unticked when nothing was kept.
  bool MomentsShown() const;
  void SetMomentsShown(bool shown);
  // The settings of the moments; each one that was not kept, or lies outside its range
  // (app/ui/MomentSettings.h), as by default.
  ViewerMomentSettings MomentSettings() const;
  void SetMomentSettings(const ViewerMomentSettings& settings);

 private:
  std::unique_ptr<QSettings> settings_;
};

// The settings in the desktop's usual place for this user.
std::unique_ptr<QSettings> DesktopSettings();

}  // namespace orrimap
