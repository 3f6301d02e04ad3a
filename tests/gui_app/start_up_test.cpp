// The window starts with the sample that comes with the programs (here the build's own): its
// name in the file name field, the file dialog in its folder, and Load/Disp shows it at once.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using StartUp = MainFormTest;

TEST_F(StartUp, TheFileNameFieldNamesTheSampleAndTheFileDialogStartsInItsFolder) {
  const QFileInfo sample(QDir::fromNativeSeparators(C().FNameEdit->text()));
  EXPECT_TRUE(sample.isAbsolute()) << sample.filePath().toStdString();
  EXPECT_TRUE(sample.isFile()) << sample.filePath().toStdString();
  EXPECT_EQ(sample.fileName(), QStringLiteral("kemro.tl"));

  QString startFolder;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    startFolder = dialog->directory().absolutePath();
    dialog->reject();
  });
  QTest::mouseClick(C().FileBtn, Qt::LeftButton);
  EXPECT_EQ(startFolder, sample.absolutePath());

  QTest::mouseClick(C().LoadBtn, Qt::LeftButton);  // with the start values 15 x 15
  EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();
  EXPECT_EQ(QString::fromStdString(Data().FileName), sample.absoluteFilePath());
  EXPECT_EQ(C().StatusBar->Text(), QStringLiteral("Ready."));
}

}  // namespace
}  // namespace orrimap::gui_test
