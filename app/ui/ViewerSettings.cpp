/*
 * Keeps the viewer's state as keys in a QSettings object that it owns, which must not be null.
 * Reading treats the stored values as text that may be absent or altered: numbers and flags of the
 * moments are checked one by one and fall back to their defaults, the dimensions are taken as a
 * pair or not at all, and the recent files pass through UsableRecentFiles. Writing checks nothing,
 * and each setter ends with sync, so a change reaches the store at once rather than at exit.
 */
#include "app/ui/ViewerSettings.h"

#include <QSettings>
#include <cmath>

#include "data/spectrum_record.h"

namespace orrimap {

namespace {
// The three keys after this one are relative to an array entry: the first file's path is stored
// under "recentFiles/1/path", since QSettings counts entries from 1 in its keys. Changing a key's
// text abandons whatever users have stored under the old one.
const QString kRecent = QStringLiteral("recentFiles");
const QString kPath = QStringLiteral("path");
const QString kNSets = QStringLiteral("nsets");
const QString kNHts = QStringLiteral("nhts");
const QString kDialogFolder = QStringLiteral("fileDialog/folder");
const QString kLastNSets = QStringLiteral("load/nsets");
const QString kLastNHts = QStringLiteral("load/nhts");
const QString kGeometry = QStringLiteral("mainWindow/geometry");
const QString kMoments = QStringLiteral("display/moments");
const QString kAverages = QStringLiteral("moments/averages");
const QString kMinWidth = QStringLiteral("moments/minWidth");
const QString kPointStep = QStringLiteral("moments/pointStep");
const QString kPointUnit = QStringLiteral("moments/pointUnit");
const QString kClutter = QStringLiteral("moments/clutter");
const QString kInterference = QStringLiteral("moments/interference");
const QString kMinNoisePoints = QStringLiteral("moments/minNoisePoints");
const QString kMaxPeaks = QStringLiteral("moments/maxPeaks");
const QString kContinuity = QStringLiteral("moments/continuity");

// The kept number under `key` when it is one within `range`; else `otherwise`.
int IntOr(const QSettings& settings, const QString& key, IntRange range, int otherwise) {
  // An absent key and a text that is no number both leave ok false, which tells them from a stored
  // 0. A number out of range is replaced by the fallback, not clamped.
  bool ok = false;
  const int v = settings.value(key).toInt(&ok);
  return ok && range.Holds(v) ? v : otherwise;
}

// Only the exact texts "true" and "false" count. QVariant::toBool would take nearly any other
// text, "no" included, for true; here such a text gives the fallback. A value still held as a bool
// turns into the same two texts.
bool BoolOr(const QSettings& settings, const QString& key, bool otherwise) {
  const QVariant v = settings.value(key);
  if (!v.isValid()) return otherwise;
  const QString text = v.toString();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return otherwise;
}
}  // namespace

ViewerSettings::ViewerSettings(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

// Defined here, where QSettings is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ViewerSettings::~ViewerSettings() = default;

std::vector<RecentFile> ViewerSettings::RecentFiles() const {
  std::vector<RecentFile> files;
  const int n = settings_->beginReadArray(kRecent);
  for (int i = 0; i < n; ++i) {
    settings_->setArrayIndex(i);
    // A number that cannot be read becomes 0 here and is left for UsableRecentFiles to judge.
    files.push_back({settings_->value(kPath).toString().toStdString(), settings_->value(kNSets).toInt(),
                     settings_->value(kNHts).toInt()});
  }
  // Must follow the loop: until the array is closed, other keys would be looked up inside it.
  settings_->endArray();
  return UsableRecentFiles(files);
}

void ViewerSettings::SetRecentFiles(const std::vector<RecentFile>& files) {
  // Clears the old entries first. Otherwise, going from five files to three would leave the keys
  // of the fourth and fifth behind.
  settings_->remove(kRecent);
  // With the size given, an empty list is stored as an array of size 0.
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
  // One bad number discards both: 20 sets with 0 heights gives nothing, although the 20 alone
  // would do.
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

ViewerMomentSettings ViewerSettings::MomentSettings() const {
  // Starts from the defaults, and each field hands its own default to the reader as the fallback,
  // so one damaged value does not cost the others.
  ViewerMomentSettings s;
  MomentOptions& o = s.options;
  const QSettings& kept = *settings_;
  o.averages = IntOr(kept, kAverages, kAveragesRange, o.averages);
  o.minWidth = IntOr(kept, kMinWidth, kMinWidthRange, o.minWidth);
  bool ok = false;
  const double step = kept.value(kPointStep).toDouble(&ok);
  // A successful conversion is not enough, since texts such as "inf" and "nan" convert too.
  if (ok && std::isfinite(step) && step >= kLeastPointStep && step <= kMostPointStep) o.pointStep = step;
  // Taken as it stands; a missing unit reads as empty, which means points.
  s.pointUnit = kept.value(kPointUnit).toString().toStdString();
  o.clutter = IntOr(kept, kClutter, kClutterRange, o.clutter);
  o.interference = BoolOr(kept, kInterference, o.interference);
  o.minNoisePoints = IntOr(kept, kMinNoisePoints, kMinNoisePointsRange, o.minNoisePoints);
  o.maxPeaks = IntOr(kept, kMaxPeaks, kMaxPeaksRange, o.maxPeaks);
  o.continuity = BoolOr(kept, kContinuity, o.continuity);
  return s;
}

// Uses the same nine keys as MomentSettings; a new option has to be added to both, or it is lost
// between runs.
void ViewerSettings::SetMomentSettings(const ViewerMomentSettings& s) {
  const MomentOptions& o = s.options;
  settings_->setValue(kAverages, o.averages);
  settings_->setValue(kMinWidth, o.minWidth);
  settings_->setValue(kPointStep, o.pointStep);
  settings_->setValue(kPointUnit, QString::fromStdString(s.pointUnit));
  settings_->setValue(kClutter, o.clutter);
  settings_->setValue(kInterference, o.interference);
  settings_->setValue(kMinNoisePoints, o.minNoisePoints);
  settings_->setValue(kMaxPeaks, o.maxPeaks);
  settings_->setValue(kContinuity, o.continuity);
  settings_->sync();
}

std::unique_ptr<QSettings> DesktopSettings() {
  // The native format is the registry on Windows, a property list on macOS and a text file in the
  // user's configuration folder on other Unix systems.
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orrimap"),
                                     QStringLiteral("orrimap"));
}

}  // namespace orrimap
