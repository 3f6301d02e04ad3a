// The main window's minimum size: as small as the window goes, no control overlaps another
// and no caption is cut.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "gui_app/main_form_fixture.h"

namespace orrimap::gui_test {
namespace {

using MinimumSize = MainFormTest;

// The controls a user sees: what the layouts place, without the parts a control is built of.
std::vector<QWidget*> VisibleControls(QWidget* window) {
  std::vector<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                         qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                         qobject_cast<QCustomPlot*>(w);
    const bool part = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr;
    if (control && !part) controls.push_back(w);
  }
  return controls;
}

QRect InWindow(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

TEST_F(MinimumSize, IsSetFromTheLayoutBeforeTheWindowIsShown) {
  RecordedMessages messages;
  TMainForm hidden(messages);
  EXPECT_EQ(hidden.minimumSize(), hidden.minimumSizeHint());
  EXPECT_GT(hidden.minimumWidth(), 160);
  EXPECT_GT(hidden.minimumHeight(), 48);
  // The design's start size lies above it.
  EXPECT_EQ(hidden.size(), QSize(611, 585));
}

TEST_F(MinimumSize, AtTheSmallestSizeNoControlOverlapsAnotherAndNoCaptionIsCut) {
  form_->resize(1, 1);
  QApplication::processEvents();
  EXPECT_EQ(form_->size(), form_->minimumSize());
  // The file name field keeps room for a dozen characters.
  EXPECT_GE(C().FNameEdit->width(), C().FNameEdit->fontMetrics().averageCharWidth() * 12);
  const std::vector<QWidget*> controls = VisibleControls(form_.get());
  ASSERT_GT(controls.size(), 20u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* a = controls[i];
    SCOPED_TRACE(a->objectName().toStdString() + " " + a->metaObject()->className());
    const QRect ra = InWindow(a, form_.get());
    EXPECT_TRUE(form_->rect().contains(ra));
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* b = controls[j];
      EXPECT_FALSE(ra.intersects(InWindow(b, form_.get()))) << "overlaps " << b->objectName().toStdString();
    }
    auto* button = qobject_cast<QAbstractButton*>(a);
    if (button && button->text().isEmpty()) continue;  // an arrow or an icon, drawn to fit
    if (qobject_cast<QLabel*>(a) || button) {
      EXPECT_GE(a->width(), a->sizeHint().width());
      EXPECT_GE(a->height(), a->minimumSizeHint().height());
    } else {
      EXPECT_GE(a->width(), a->minimumSizeHint().width());
      EXPECT_GE(a->height(), a->minimumSizeHint().height());
    }
  }
}

}  // namespace
}  // namespace orrimap::gui_test
