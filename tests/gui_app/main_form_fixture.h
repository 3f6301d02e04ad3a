#pragma once
// A main window shown on the offscreen screen, with its message boxes recorded and its status
// messages collected in order, and spectrum files written for it in a temporary folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/SpinEdit.h"
#include "app/ui/StatusLine.h"
#include "app/ui/TMainForm.h"
#include "base/user_messages.h"
#include "gui/OrrimapApplication.h"
#include "gui/RadioGroup.h"
#include "gui_support/gui_fixture.h"
#include "map/ui/MapPlottable.h"
#include "tests/data_support/spectral_lines.h"

namespace orrimap::gui_test {

struct Status {
  QString text;
  QColor color;
  bool operator==(const Status&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints text and
// colour instead of raw bytes.
inline void PrintTo(const Status& s, std::ostream* os) {
  *os << '"' << s.text.toStdString() << "\" " << s.color.name().toStdString();
}

inline const QColor kBlack(0, 0, 0);
inline const QColor kBlue(0, 0, 255);
// Half-intensity green; Qt::green is (0, 255, 0), which is kLime here.
inline const QColor kGreen(0, 128, 0);
inline const QColor kLime(0, 255, 0);
inline const QColor kRed(255, 0, 0);

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TMainForm>(messages_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QApplication::processEvents();
    // Connected after the window is exposed and pending events have run, so statuses from start-up
    // are not collected.
    QObject::connect(form_.get(), &TMainForm::StatusShown, [this](const QString& text, const QColor& color) {
      statuses_.push_back({text, color});
    });
    SetFailurePresenter([this](const QString& text) { failures_.push_back(text.toStdString()); });
  }
  // The presenter captures this, so it is removed before the fixture is destroyed.
  void TearDown() override { SetFailurePresenter({}); }

  template <typename W>
  W* Find(const char* name) const {
    W* w = form_->findChild<W*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
  }
  const MainFormControls& C() const { return form_->Controls(); }
  MapPlottable& Map() const { return *form_->MainChart()->Map(); }
  const SpectrumDataSet& Data() const { return form_->DataSet(); }
  SpectrumDocument& Document() const { return form_->Document(); }
  // The loaded data set's grid on the map, and the colours its cells are given by the palette and
  // the display options the window holds.
  MapCoordinates Grid() const { return MapCoordinatesFor(Data().NHts); }
  MapCellColors CellColors() const {
    return MapCellColors(Data(), form_->GetPalette(), Document().Options());
  }

  // A file of nsets x nhts records; point p of record r holds r + p / 1000.
  std::string GridFile(int records, const std::string& name = "grid.tl") {
    // With 225 records the values run from 1.001 to 225.256.
    return WriteSpectrum(dir_, name, SpectrumFileContent::Of(records, [](int r, int p) {
                           return static_cast<float>(r + p / 1000.0);
                         }));
  }

  // One data set of three heights on a floor of 1; record 2 holds a line at x = 20.3 of width 4.
  std::string LineFile() {
    return WriteSpectrum(
        dir_, "line.tl", SpectrumFileContent::Of(3, [](int r, int p) {
          return r == 2 ? static_cast<float>(test_support::GaussianLineValue(p, 1.0, 1.0e6, 148.3, 4.0))
                        : 1.0f;
        }));
  }

  void Load(const std::string& file, int nsets, int nhts) {
    C().FNameEdit->setText(QString::fromStdString(file));
    C().NSetsEdit->setValue(nsets);
    C().NHtsEdit->setValue(nhts);
    // Cleared after the fields are set, so only statuses from the click onwards remain.
    statuses_.clear();
    QTest::mouseClick(C().LoadBtn, Qt::LeftButton);
  }

  TempDir dir_;
  RecordedMessages messages_;
  // Declared after messages_, which its constructor receives, so the window is destroyed first.
  std::unique_ptr<TMainForm> form_;
  std::vector<Status> statuses_;
  std::vector<std::string> failures_;
};

}  // namespace orrimap::gui_test
