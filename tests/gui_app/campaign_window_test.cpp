// The Campaign window from the main window: Ctrl+T (or its button) shows the sections of the
// current file's folder with the current NSets and NHts; a click on a column loads that file.
#include <QSignalSpy>
#include <chrono>
#include <filesystem>

#include "campaign/ui/TCampaignForm.h"
#include "main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

TEST_F(MainFormTest, CtrlTShowsTheFoldersSectionsAndAClickLoadsTheFile) {
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    files.push_back(GridFile(4, "run" + std::to_string(i) + ".tl"));
    // Ten minutes apart by their modification times, the last file first.
    const auto when = std::chrono::file_clock::from_sys(
        std::chrono::sys_seconds{std::chrono::seconds{1700000000}} + std::chrono::minutes{10 * (2 - i)});
    std::filesystem::last_write_time(files.back(), when);
  }
  test_support::WriteText(dir_ / "notes.txt", "not under the filter");
  C().FNameEdit->setText(QString::fromStdString(files[0]));
  C().NSetsEdit->setValue(2);
  C().NHtsEdit->setValue(2);

  QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
  auto* campaign = form_->findChild<TCampaignForm*>();
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(campaign->isVisible());
  QSignalSpy finished(campaign->Loader(), &CampaignLoader::Finished);
  ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
  EXPECT_EQ(campaign->Status()->text(), QStringLiteral("3 files"));
  ASSERT_EQ(campaign->Chart()->PanelCount(), 3);
  campaign->Chart()->replot();

  // The earliest column is run2's.
  QCPAxisRect* rect = campaign->Chart()->PanelRect(0);
  const QPoint first(static_cast<int>(rect->axis(QCPAxis::atBottom)->coordToPixel(1700000000 + 300)),
                     rect->rect().center().y());
  QTest::mouseClick(campaign->Chart(), Qt::LeftButton, {}, first);
  EXPECT_EQ(C().FNameEdit->text().toStdString(), files[2]);
  EXPECT_TRUE(Data().IsLoaded());
  EXPECT_EQ(Data().NRec, 4);
}

}  // namespace
}  // namespace orrimap::gui_test
