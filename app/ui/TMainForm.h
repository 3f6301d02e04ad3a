#pragma once
// The main window: the file name and dimensions, the status line, the map chart and the
// commands that drive a load, a recolouring, zooming, copying and printing. It owns the document
// (the data set, the current record and the display options), the palette and the map; its
// handlers change the document, and the map (MapView), the cross-section window, the Campaign
// window and the export dialog follow it.
#include <QColor>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/ui/MainFormControls.h"
#include "data/display_options.h"
#include "data/spectrum_dataset.h"
#include "data/spectrum_reader.h"
#include "gui/SpectrumDocument.h"
#include "map/palette.h"

class QPrinter;
class QSettings;

namespace orrimap {

class UserMessages;
class TAboutBox;
class TCampaignForm;
class RecentFilesMenu;
class FollowNewest;
class ViewerSettings;
class TMomentSettingsDlg;
struct RecentFile;
struct ViewerMomentSettings;

class TMainForm : public QMainWindow, public LoadView {
  Q_OBJECT
 public:
  // Messages of the logic appear as modal message boxes.
  explicit TMainForm(QWidget* parent = nullptr);
  // Messages go to `messages` (which must outlive the window).
  explicit TMainForm(UserMessages& messages, QWidget* parent = nullptr);
  ~TMainForm() override;

  SpectrumDocument& Document() { return doc_; }
  const SpectrumDataSet& DataSet() const { return doc_.DataSet(); }
  // The display options as the controls stand.
  DisplayOptions ControlsDisplayOptions() const;
  // Show Cross Section: disabled while the cross-section window is visible.
  void SetShowCSBtnEnabled(bool enabled);

  // LoadView: the fields a load writes as it goes.
  void ShowRecInFile(std::uint16_t recInFile) override;
  void ShowMinMax(const std::string& minText, const std::string& maxText) override;

  const MainFormControls& Controls() const { return c_; }
  TMainChart* MainChart() const { return c_.MainChart; }
  const Palette& GetPalette() const { return palette_; }
  // The printer that Print uses and Printer Setup configures.
  QPrinter& Printer() { return *printer_; }

  // Remembers between runs through `settings` (see ViewerSettings) and starts from what they
  // hold. Without this call nothing is read or written.
  void UseSettings(std::unique_ptr<QSettings> settings);
  const RecentFilesMenu& RecentFiles() const { return *recent_; }
  FollowNewest& Follower() const { return *follow_; }
  // Ctrl+T presses Campaign also while `window` (another window of the viewer) is active.
  void AddCampaignKeyTo(QWidget* window);
  // The settings of the moments as the document has them, and applied: to the document (the
  // map, the cross-section and the hover read-out follow), to the next Campaign, and kept.
  ViewerMomentSettings MomentSettings() const;
  void ApplyMomentSettings(const ViewerMomentSettings& settings);
  // The moment settings dialog, made at the first MomentSettingsBtnClick (none before).
  TMomentSettingsDlg* MomentSettingsDlg() const { return momentSettingsDlg_; }

  // A file handed over at start (by the file manager, or on the command line) goes into the
  // file name field. Known from the recent files, it is then loaded at once with the NSET and
  // NHTS it was last loaded with, as soon as the event loop runs; otherwise the fields stay for
  // the user to confirm. Returns true when it will load.
  bool OpenGivenFile(const QString& file);
  // Puts `file` in the file name field and loads it as Load/Disp does; "Ready." then tells
  // `place`. Follow newest's loads are kFollowed: the windows watch the observation with them.
  void LoadFile(const QString& file, const QString& place = QString(), LoadOrigin origin = LoadOrigin::kUser);

  // Sets the status line's text and colour and paints it at once.
  void ShowStatus(const QString& text, const QColor& color);

  // Commands and events. The click handlers run through the general failure report.
  void FormShow();
  void FormResize();
  void FormClose();
  void FileBtnClick();
  void LoadBtnClick();
  void OptionApplyBtnClick();
  // The "Moments" box: the marks on the map, the cross-section and the hover read-out follow it
  // at once, Apply or not.
  void MomentsCheckBoxClick(bool checked);
  // The moment settings dialog beside the box, showing the settings in use; OK applies them.
  void MomentSettingsBtnClick();
  void MainChartZoom();
  void MainChartUndoZoom();
  void MainChartAfterDraw();
  void ShowCSBtnClick();
  void CampaignBtnClick();
  void CopyBtnClick();
  void PrintBtnClick();
  void PrintSetupBtnClick();
  void SaveAsciiBtnClick();
  void AboutBtnClick();
  // A double-click on map cell (row, point index) with a mouse button.
  void Series1DblClick(int row, int index, Qt::MouseButton button);

  TAboutBox* AboutBox = nullptr;

 signals:
  // Show Cross Section, or a left double-click on a cell: the cross-section window is to open
  // on the current record (ShowCSBtn has been disabled).
  void CrossSectionRequested();
  // Save as ASCII: the export dialog is to be shown (and waited for).
  void SaveAsciiRequested();
  // Every status message, as it is shown.
  void StatusShown(const QString& text, const QColor& color);
  // The window has closed: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Build();
  void ConnectCommands();
  void ReleaseRecords();
  // Load/Disp's steps on the file named in the file name field.
  void LoadNamedFile(LoadOrigin origin);
  LoadRequest CurrentLoadRequest() const;
  QString DialogStartFolder() const;
  void OpenRecentFile(const RecentFile& file);
  void RememberLoad(int nsets, int nhts);
  QString CellToolTip(int row, int index) const;

  std::unique_ptr<UserMessages> ownMessages_;
  UserMessages* messages_;
  SpectrumDocument doc_;
  Palette palette_{};
  MainFormControls c_;
  std::unique_ptr<QPrinter> printer_;
  TCampaignForm* campaign_ = nullptr;  // made at its first showing
  TMomentSettingsDlg* momentSettingsDlg_ = nullptr;
  bool shown_ = false;
  // The status line still shows its start hint: nothing but a command replaces it.
  bool showingStartHint_ = true;
  // What "Ready." tells after a load, once: its place in the folder and its negative values.
  struct ReadyNote {
    QString place;
    bool ofLoad = false;  // a load is drawn: its negative values are told
  };
  ReadyNote readyNote_;
  QString placeOfNextLoad_;
  RecentFilesMenu* recent_ = nullptr;
  FollowNewest* follow_ = nullptr;
  std::unique_ptr<ViewerSettings> settings_;
  QString dialogFolder_;  // where the file dialog last chose a file
};

}  // namespace orrimap
