// A load with negative values: one box per value with a button that skips the rest of them,
// and the count on the status line once the map is drawn.
#include <QMessageBox>
#include <QTimer>

#include "data/load_messages.h"
#include "gui/GuiMessages.h"
#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using NegativeValues = MainFormTest;

TEST_F(NegativeValues, SkippingTheRestEndsTheBoxesAndTheStatusLineCountsThemAll) {
  // Records 1..4; every value of record 2 and point 7 of record 4 are negative: 257 of them.
  const std::string file =
      WriteSpectrum(dir_, "neg.tl", SpectrumFileContent::Of(4, [](int r, int p) {
                      return (r == 2 || (r == 4 && p == 7)) ? -1.0f : static_cast<float>(r);
                    }));
  messages_.skipRestAt = 2;
  Load(file, 2, 2);
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[1], load_messages::NegativeValue(2, 2, -1.0f));
  EXPECT_TRUE(Data().IsLoaded());
  EXPECT_EQ(statuses_.back(), (Status{"Ready. 257 negative values found.", kBlack}));
  // Told once: the next drawing is only "Ready.".
  QTest::mouseClick(C().OptionApplyBtn, Qt::LeftButton);
  EXPECT_EQ(statuses_.back(), (Status{"Ready.", kBlack}));
}

TEST_F(NegativeValues, OneNegativeValueIsToldInTheSingular) {
  Load(WriteSpectrum(dir_, "one.tl",
                     SpectrumFileContent::Of(1, [](int, int p) { return p == 3 ? -2.0f : 1.0f; })),
       1, 1);
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(statuses_.back(), (Status{"Ready. 1 negative value found.", kBlack}));
}

TEST(NegativeValueBox, HasOKAndSkipTheRestAndAnswersWhichWasPressed) {
  struct Case {
    const char* name;
    const char* press;  // nullptr: Escape
    bool skipRest;
  };
  const Case cases[] = {
      {"OK", "OK", false}, {"Skip the rest", "Skip the rest", true}, {"Escape", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList buttons;
    QString text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      for (QAbstractButton* b : box->buttons()) buttons << b->text().remove(QLatin1Char('&'));
      if (!c.press) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* b : box->buttons())
        if (b->text().remove(QLatin1Char('&')) == QLatin1String(c.press)) b->click();
    });
    EXPECT_EQ(GuiMessages().ShowMessageOrSkipRest("Negative value data detected.\r\nat rec=1"), c.skipRest);
    EXPECT_EQ(text, QStringLiteral("Negative value data detected.\nat rec=1"));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Skip the rest")}));
  }
}

}  // namespace
}  // namespace orrimap::gui_test
