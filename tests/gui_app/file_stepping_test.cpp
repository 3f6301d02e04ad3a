// Previous and next file in the current file's folder: by the buttons beside the file name and
// by keys, each loading at once with the current NSET and NHTS and telling its place.
#include <QToolButton>

#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

// a.tl, b.tl and c.tl of four records each, every value of file n being n; a.tl loaded 2 x 2.
class FileStepping : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    int n = 0;
    for (const char* name : {"a.tl", "b.tl", "c.tl"}) {
      ++n;
      WriteSpectrum(dir_, name, SpectrumFileContent::Of(4, [n](int, int) { return static_cast<float>(n); }));
    }
    Load(File("a.tl"), 2, 2);
    statuses_.clear();
  }
  std::string File(const char* name) const { return dir_.File(name); }
};

TEST_F(FileStepping, NextAndPreviousLoadWithTheCurrentDimensionsAndTellThePlace) {
  QTest::mouseClick(C().NextFileBtn, Qt::LeftButton);
  EXPECT_EQ(C().FNameEdit->text().toStdString(), File("b.tl"));
  EXPECT_EQ(Data().FileName, File("b.tl"));
  EXPECT_EQ(Data().NSets, 2);
  EXPECT_EQ(Data().NHts, 2);
  EXPECT_EQ(Data().Value(4, 256), 2.0f);
  EXPECT_EQ(statuses_.back(), (Status{"Ready. file 2 of 3.", kBlack}));
  QTest::mouseClick(C().PrevFileBtn, Qt::LeftButton);
  EXPECT_EQ(Data().FileName, File("a.tl"));
  EXPECT_EQ(statuses_.back(), (Status{"Ready. file 1 of 3.", kBlack}));
}

TEST_F(FileStepping, NoStepBeforeTheFirstOrAfterTheLastFile) {
  QTest::mouseClick(C().PrevFileBtn, Qt::LeftButton);
  EXPECT_EQ(Data().FileName, File("a.tl"));
  EXPECT_TRUE(statuses_.empty());
  C().FNameEdit->setText(QString::fromStdString(File("c.tl")));
  QTest::mouseClick(C().NextFileBtn, Qt::LeftButton);
  EXPECT_EQ(Data().FileName, File("a.tl"));
  EXPECT_TRUE(statuses_.empty());
}

TEST_F(FileStepping, KeysStepFromWhereTheFocusAllowsIt) {
  struct Case {
    const char* name;
    const char* focus;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* loaded;  // the file loaded afterwards, stepping from b.tl
  };
  const Case cases[] = {
      {"Page Down on the chart", "MainChart", Qt::Key_PageDown, Qt::NoModifier, "c.tl"},
      {"Page Up on a button", "LoadBtn", Qt::Key_PageUp, Qt::NoModifier, "a.tl"},
      {"Page Down in the file name is the field's", "FNameEdit", Qt::Key_PageDown, Qt::NoModifier, "b.tl"},
      {"Page Up in NSET is the field's", "NSetsEdit", Qt::Key_PageUp, Qt::NoModifier, "b.tl"},
      {"Alt+Right in the file name", "FNameEdit", Qt::Key_Right, Qt::AltModifier, "c.tl"},
      {"Alt+Left in NHTS", "NHtsEdit", Qt::Key_Left, Qt::AltModifier, "a.tl"},
  };
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(File("b.tl"), 2, 2);
    QWidget* focus = Find<QWidget>(c.focus);
    focus->setFocus();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(Data().FileName, File(c.loaded));
  }
}

}  // namespace
}  // namespace orrimap::gui_test
