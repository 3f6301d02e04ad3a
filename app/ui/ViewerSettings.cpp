/*
 * Keeps the viewer's remembered values in one QSettings object, each under a fixed key. Getters
 * ask that object at every call and hold no copy, so a setter's value is seen by the next read.
 * Each setter ends with sync(), which writes the change out at once instead of leaving it to the
 * event loop or the destructor. Dimensions and recent files are checked when read, not when
 * written, because the stored text can be edited or damaged between runs.
 */
#include "app/ui/ViewerSettings.h"

#include <QSettings>

#include "data/spectrum_record.h"

namespace orrimap {

namespace {
// These names are the stored format: after renaming one, values kept under the old name are no
// longer found. kPath, kNSets and kNHts are relative to an entry of the kRecent array.
const QString kRecent = QStringLiteral("recentFiles");
const QString kPath = QStringLiteral("path");
const QString kNSets = QStringLiteral("nsets");
const QString kNHts = QStringLiteral("nhts");
const QString kDialogFolder = QStringLiteral("fileDialog/folder");
const QString kLastNSets = QStringLiteral("load/nsets");
const QString kLastNHts = QStringLiteral("load/nhts");
const QString kGeometry = QStringLiteral("mainWindow/geometry");
const QString kMoments = QStringLiteral("display/moments");
}  // namespace

ViewerSettings::ViewerSettings(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

// Defined here, where QSettings is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ViewerSettings::~ViewerSettings() = default;

std::vector<RecentFile> ViewerSettings::RecentFiles() const {
  std::vector<RecentFile> files;
  // Gives 0 when no list was kept, so the loop is skipped.
  const int n = settings_->beginReadArray(kRecent);
  for (int i = 0; i < n; ++i) {
    settings_->setArrayIndex(i);
    files.push_back({settings_->value(kPath).toString().toStdString(), settings_->value(kNSets).toInt(),
                     settings_->value(kNHts).toInt()});
  }
  settings_->endArray();
  return UsableRecentFiles(files);
}

void ViewerSettings::SetRecentFiles(const std::vector<RecentFile>& files) {
  // Clears the old array first: writing 3 entries over 5 would otherwise leave the last two in the
  // store.
  settings_->remove(kRecent);
  settings_->beginWriteArray(kRecent, static_cast<int>(files.size()));
  for (int i = 0; i < static_cast<int>(files.size()); ++i) {
    settings_->setArrayIndex(i);
    settings_->setValue(kPath, QString::fromStdString(files[i].path));
    settings_->setValue(kNSets, files[i].nsets);
    settings_->setValue(kNHts, files[i].nhts);
  }
  settings_->endArray();
  settings_->sync();
}

QString ViewerSettings::DialogFolder() const { return settings_->value(kDialogFolder).toString(); }

void ViewerSettings::SetDialogFolder(const QString& folder) {
  settings_->setValue(kDialogFolder, folder);
  settings_->sync();
}

std::optional<Dimensions> ViewerSettings::LastDimensions() const {
  bool setsOk = false;
  bool htsOk = false;
  const Dimensions d{settings_->value(kLastNSets).toInt(&setsOk), settings_->value(kLastNHts).toInt(&htsOk)};
  // A missing or non-numeric value clears its flag. One bad number rejects the pair, so 20 by 0
  // gives nothing.
  if (!setsOk || !htsOk || d.nsets < 1 || d.nsets > kMaxSets || d.nhts < 1 || d.nhts > kMaxHeights)
    return std::nullopt;
  return d;
}

void ViewerSettings::SetLastDimensions(Dimensions d) {
  settings_->setValue(kLastNSets, d.nsets);
  settings_->setValue(kLastNHts, d.nhts);
  settings_->sync();
}

QByteArray ViewerSettings::WindowGeometry() const { return settings_->value(kGeometry).toByteArray(); }

void ViewerSettings::SetWindowGeometry(const QByteArray& geometry) {
  settings_->setValue(kGeometry, geometry);
  settings_->sync();
}

bool ViewerSettings::MomentsShown() const { return settings_->value(kMoments, false).toBool(); }

void ViewerSettings::SetMomentsShown(bool shown) {
  settings_->setValue(kMoments, shown);
  settings_->sync();
}

std::unique_ptr<QSettings> DesktopSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orrimap"),
                                     QStringLiteral("orrimap"));
}

}  // namespace orrimap
