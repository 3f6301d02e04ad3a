// The recent files' drop-down, and what the window remembers between runs through an isolated
// settings file: written, read back, and left alone when the window has no settings.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include "app/ui/RecentFilesMenu.h"
#include "app/ui/ViewerSettings.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

class RecentAndSettings : public MainFormTest {
 protected:
  std::string File(const char* name) const { return dir_.File(name); }
  // Each call makes a new object on the same ini file, so two windows in one test share what they
  // remember through the file alone. The window given the object becomes its owner.
  std::unique_ptr<QSettings> IsolatedSettings() const {
    return std::make_unique<QSettings>(QString::fromStdString(dir_.File("settings.ini")),
                                       QSettings::IniFormat);
  }
  QList<QAction*> MenuActions() const { return C().RecentBtn->menu()->actions(); }
};

TEST_F(RecentAndSettings, ChoosingARecentFileFillsTheFieldsAndLoadsIt) {
  EXPECT_FALSE(C().RecentBtn->isEnabled());  // nothing loaded yet
  GridFile(4, "a.tl");
  GridFile(6, "b.tl");
  Load(File("a.tl"), 2, 2);
  Load(File("b.tl"), 3, 2);
  Load(File("missing.tl"), 1, 1);  // a failed load is not listed
  // The list runs from the newest load to the oldest: b.tl was loaded last and so stands before
  // a.tl.
  EXPECT_EQ(form_->RecentFiles().Files(),
            (std::vector<RecentFile>{{File("b.tl"), 3, 2}, {File("a.tl"), 2, 2}}));
  ASSERT_EQ(MenuActions().size(), 2);
  EXPECT_TRUE(MenuActions()[1]->text().contains(QStringLiteral("(NSET 2, NHTS 2)")));
  // Entry 1 is the older file, a.tl, so choosing it has to change both the loaded data and the
  // order of the list.
  MenuActions()[1]->trigger();
  QApplication::processEvents();
  EXPECT_EQ(C().FNameEdit->text().toStdString(), File("a.tl"));
  EXPECT_EQ(C().NSetsEdit->value(), 2);
  EXPECT_EQ(C().NHtsEdit->value(), 2);
  EXPECT_EQ(Data().FileName, File("a.tl"));
  // Loading a listed file again moves it to the front with its own 2 x 2.
  EXPECT_EQ(form_->RecentFiles().Files().front(), (RecentFile{File("a.tl"), 2, 2}));
}

TEST_F(RecentAndSettings, AGivenFileLoadsAtOnceOnlyWhenTheRecentFilesKnowIt) {
  GridFile(6, "a.tl");
  // This file exists on disk but is never loaded, so what sets it apart from a.tl below is the
  // recent list and not a missing file.
  GridFile(4, "b.tl");
  form_->UseSettings(IsolatedSettings());
  Load(File("a.tl"), 3, 2);
  form_->close();

  RecordedMessages messages;
  TMainForm next(messages);
  next.UseSettings(IsolatedSettings());
  // 9 x 9 differs from the 3 x 2 remembered for a.tl, so the checks below show whether the fields
  // were left alone or filled in.
  next.Controls().NSetsEdit->setValue(9);
  next.Controls().NHtsEdit->setValue(9);
  // Unknown: the field is filled for the user to confirm, nothing else changes.
  EXPECT_FALSE(next.OpenGivenFile(QString::fromStdString(File("b.tl"))));
  // A load waiting in the event queue would run here, before the check that nothing was loaded.
  QApplication::processEvents();
  EXPECT_EQ(next.Controls().FNameEdit->text().toStdString(), File("b.tl"));
  EXPECT_EQ(next.Controls().NSetsEdit->value(), 9);
  EXPECT_FALSE(next.DataSet().IsLoaded());
  // Known: loaded with the NSET and NHTS it had.
  EXPECT_TRUE(next.OpenGivenFile(QString::fromStdString(File("a.tl"))));
  QApplication::processEvents();
  EXPECT_EQ(next.Controls().NSetsEdit->value(), 3);
  EXPECT_EQ(next.Controls().NHtsEdit->value(), 2);
  EXPECT_EQ(next.DataSet().FileName, File("a.tl"));
  next.close();
}

TEST_F(RecentAndSettings, WrittenOnLoadAndCloseAndReadByTheNextWindow) {
  GridFile(6, "a.tl");
  form_->UseSettings(IsolatedSettings());
  Load(File("a.tl"), 3, 2);
  // Changed after the load, so the recent entry keeps 3 x 2 while the fields come back as 7 x 5:
  // the two are remembered apart.
  C().NSetsEdit->setValue(7);
  C().NHtsEdit->setValue(5);
  // Both options are moved off their start values, 8 and ticked, so the next window would show it
  // if they were saved.
  C().ColorSetSpinEdit->setValue(3);
  C().ForceMinTo0CheckBox->setChecked(false);
  form_->resize(700, 560);
  form_->close();

  RecordedMessages messages;
  TMainForm next(messages);
  next.UseSettings(IsolatedSettings());
  EXPECT_EQ(next.RecentFiles().Files(), (std::vector<RecentFile>{{File("a.tl"), 3, 2}}));
  EXPECT_EQ(next.Controls().NSetsEdit->value(), 7);
  EXPECT_EQ(next.Controls().NHtsEdit->value(), 5);
  EXPECT_EQ(next.size(), QSize(700, 560));
  // The display options start as designed.
  EXPECT_EQ(next.Controls().ColorSetSpinEdit->value(), 8);
  EXPECT_TRUE(next.Controls().ForceMinTo0CheckBox->isChecked());
}

TEST_F(RecentAndSettings, TheFileDialogStartsWhereItLastChoseAFile) {
  QDir(dir_.path()).mkdir(QStringLiteral("day2"));
  const QString chosen = QString::fromStdString(dir_.File("day2/x.tl"));
  WriteSpectrum(dir_, "day2/x.tl", SpectrumFileContent::Of(1, [](int, int) { return 1.0f; }));
  form_->UseSettings(IsolatedSettings());
  // The click below returns only when the modal dialog has closed, so its answer must be queued
  // first; it then runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(chosen);
    // The call is virtual, so QFileDialog's own accept still runs.
    static_cast<QDialog*>(dialog)->accept();  // public there
  });
  QTest::mouseClick(C().FileBtn, Qt::LeftButton);
  EXPECT_EQ(C().FNameEdit->text(), chosen);
  form_->close();

  RecordedMessages messages;
  TMainForm next(messages);
  next.UseSettings(IsolatedSettings());
  next.show();
  QString startFolder;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    startFolder = dialog->directory().absolutePath();
    dialog->reject();
  });
  QTest::mouseClick(next.Controls().FileBtn, Qt::LeftButton);
  EXPECT_EQ(startFolder, QDir(QString::fromStdString(dir_.File("day2"))).absolutePath());
}

TEST_F(RecentAndSettings, AWindowWithoutSettingsReadsAndWritesNone) {
  const QString desktop = DesktopSettings()->fileName();
  {
    // The block ends this object's life before the window is made, as QSettings writes its pending
    // changes at the latest when it is destroyed.
    ViewerSettings kept(DesktopSettings());
    kept.SetLastDimensions({9, 9});
  }
  RecordedMessages messages;
  TMainForm fresh(messages);
  // The start value; 9 would mean that the window had read the desktop's settings.
  EXPECT_EQ(fresh.Controls().NSetsEdit->value(), 15);
  fresh.close();
  // With the file gone, a write by the load or the close below would show as its return.
  QFile::remove(desktop);
  Load(GridFile(4, "a.tl"), 2, 2);
  form_->close();
  EXPECT_FALSE(QFile::exists(desktop));
}

}  // namespace
}  // namespace orrimap::gui_test
