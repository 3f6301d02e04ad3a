// The main window's other commands: Show Cross Section, Save as ASCII, copy, print, the About
// box, a dropped file, closing, and the general failure report for what a command throws.
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QSignalSpy>
#include <QTimer>

#include "app/ui/TAboutBox.h"
#include "gui_app/main_form_fixture.h"
#include "map/colorbar_geometry.h"

namespace orrimap::gui_test {
namespace {

using Commands = MainFormTest;

// The click runs its handler before mouseClick returns, so the count can be read at once. The
// button stays enabled with nothing loaded; the command itself has to ignore the click.
TEST_F(Commands, ShowCrossSectionBeforeAnyLoadDoesNothing) {
  int opened = 0;
  QObject::connect(form_.get(), &TMainForm::CrossSectionRequested, [&] { ++opened; });
  QTest::mouseClick(C().ShowCSBtn, Qt::LeftButton);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(C().ShowCSBtn->isEnabled());
}

TEST_F(Commands, ShowCrossSectionAfterALoadDisablesTheButtonAndOpensTheWindow) {
  Load(GridFile(4), 2, 2);
  int opened = 0;
  QObject::connect(form_.get(), &TMainForm::CrossSectionRequested, [&] {
    ++opened;
    EXPECT_FALSE(C().ShowCSBtn->isEnabled());  // disabled before the window opens
  });
  QTest::mouseClick(C().ShowCSBtn, Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  form_->SetShowCSBtnEnabled(true);  // as the cross-section window does when it closes
  EXPECT_TRUE(C().ShowCSBtn->isEnabled());
}

// An exception must not travel on into Qt's event handling, which does not support it. What a
// connected handler throws comes back through the signal to the command that raised it, and its
// text has to end in failures_. Two different commands are tried, to show that the first failure
// does not keep the second from running or being reported.
TEST_F(Commands, AFailureInACommandReachesTheGeneralFailureReport) {
  Load(GridFile(4), 2, 2);
  QObject::connect(form_.get(), &TMainForm::CrossSectionRequested,
                   [] { throw std::runtime_error("the cross-section window failed"); });
  QObject::connect(form_.get(), &TMainForm::SaveAsciiRequested,
                   [] { throw std::runtime_error("the export dialog failed"); });
  QTest::mouseClick(C().ShowCSBtn, Qt::LeftButton);
  QTest::mouseClick(C().SaveAsciiBtn, Qt::LeftButton);
  EXPECT_EQ(failures_,
            (std::vector<std::string>{"the cross-section window failed", "the export dialog failed"}));
  // The program goes on: the next command runs.
  statuses_.clear();
  // The list was emptied just before because the load at the start also reports its end; the last
  // status must come from this click.
  QTest::mouseClick(C().OptionApplyBtn, Qt::LeftButton);
  EXPECT_EQ(statuses_.back(), (Status{"Ready.", kBlack}));
}

TEST_F(Commands, SaveAsAsciiShowsTheExportDialog) {
  int shown = 0;
  QObject::connect(form_.get(), &TMainForm::SaveAsciiRequested, [&] { ++shown; });
  QTest::mouseClick(C().SaveAsciiBtn, Qt::LeftButton);
  EXPECT_EQ(shown, 1);
}

TEST_F(Commands, CopyPutsAVectorPictureAndABitmapWithTheColourBarOnTheClipboard) {
  QTest::mouseClick(C().CopyBtn, Qt::LeftButton);  // before any load: the empty chart and its bar
  ASSERT_TRUE(failures_.empty()) << failures_.front();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));
  EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("<svg"));
  ASSERT_TRUE(mime->hasImage());
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  TMainChart* chart = form_->MainChart();
  // The bitmap has the size of the chart widget, so positions in the chart can be used below as
  // pixel positions in the image.
  ASSERT_EQ(image.size(), chart->size());
  const QRect plot = chart->axisRect()->rect();
  const int x = ColorBarHorizontal(chart->width()).left;
  // The bar runs upwards, from palette entry 0 in the lowest row of the plot to entry 255 in the
  // top row. The lowest row is top + height - 1, since top itself is the first row. Palette 8 is
  // the one the window starts with.
  EXPECT_EQ(PixelAt(image, x, plot.top() + plot.height() - 1), ColorOf(PaletteOf(8)[0]));
  EXPECT_EQ(PixelAt(image, x, plot.top()), ColorOf(PaletteOf(8)[255]));
}

TEST_F(Commands, PrintWritesOnePageOnTheWindowsPrinter) {
  Load(GridFile(225), 15, 15);
  const QString file = QString::fromStdString(dir_.File("print.pdf"));
  // A PDF file takes the place of paper, so the pages can be counted without a real printer.
  form_->Printer().setOutputFormat(QPrinter::PdfFormat);
  form_->Printer().setOutputFileName(file);
  QTest::mouseClick(C().PrintBtn, Qt::LeftButton);
  ASSERT_TRUE(failures_.empty()) << failures_.front();
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // The search for "/Type /Page" also finds "/Type /Pages", the node that holds the page list, so
  // those hits are taken off. One page under one such node gives 2 - 1 = 1.
  EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
}

TEST_F(Commands, PrintWithoutAPrinterSaysHowToChooseOneAndLaterPrintsToTheChosenFile) {
  Load(GridFile(225), 15, 15);
  // A machine without printers: the window's printer is a PDF writer with no file yet.
  form_->Printer().setOutputFormat(QPrinter::PdfFormat);
  form_->Printer().setOutputFileName(QString());
  QTest::mouseClick(C().PrintBtn, Qt::LeftButton);
  // The refusal must be reported exactly once, and its text has to name the command that helps.
  // The rest of the wording is left open.
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("Printer Setup"), std::string::npos) << failures_[0];

  // The refusal must not spoil the printer: a file chosen afterwards is printed to.
  const QString file = QString::fromStdString(dir_.File("later.pdf"));
  form_->Printer().setOutputFileName(file);
  // The earlier refusal is still in the list; without this the check for no failures would fail
  // even after a good print.
  failures_.clear();
  QTest::mouseClick(C().PrintBtn, Qt::LeftButton);
  EXPECT_TRUE(failures_.empty());
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(Commands, ADroppedFileGoesIntoTheFileNameField) {
  const std::string file = GridFile(1, "dropped.tl");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  // The events are sent in the order of a real drag. Qt delivers a drop only to a widget that
  // accepted the enter event, so that acceptance is checked as well as the drop.
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_.get(), &drop);
  // The field must hold the plain local path, not the file URL that the drag carries.
  EXPECT_EQ(C().FNameEdit->text(), QString::fromStdString(file));
}

// Four records are loaded first so that closing has something to release. The signal, the data,
// the map and the window are each checked, as one could be dealt with without the others.
TEST_F(Commands, ClosingReleasesTheRecordsAndTheMap) {
  Load(GridFile(4), 2, 2);
  QSignalSpy closed(form_.get(), &TMainForm::Closed);
  QTest::mouseClick(C().CloseBtn, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(Data().HoldsRecords());
  EXPECT_EQ(Map().RowCount(), 0);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(Commands, AboutShowsTheAboutBoxAndWaitsForOK) {
  TAboutBox about;
  form_->AboutBox = &about;
  bool sawBox = false;
  // The click on About does not return until the box is closed, so the answer has to be queued
  // beforehand; it runs in the box's own event loop and presses OK. Tying the timer to the box
  // keeps it from firing after the box is gone. sawBox proves that the box was really on the
  // screen at that moment, which the checks after the click can no longer show.
  QTimer::singleShot(0, &about, [&] {
    sawBox = about.isVisible();
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
  });
  QTest::mouseClick(C().AboutBtn, Qt::LeftButton);
  EXPECT_TRUE(sawBox);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Orrimap"));
  EXPECT_EQ(about.size(), QSize(304, 238));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
            QStringLiteral("Pelorin Tolva Viewer"));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Version 1.02"));
  EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("ProgramIcon"))->pixmap().isNull());
}

}  // namespace
}  // namespace orrimap::gui_test
