#pragma once
// Previous and next file in the current file's folder (see app/file_sequence.h): by two small
// buttons beside the file name, by Page Up / Page Down while the focus is not in a text field,
// and by Alt+Left / Alt+Right wherever it is. A step hands the file to `load`, which loads it
// at once with the current NSET, NHTS and display options; a step that cannot be made only
// beeps.
#include <QObject>
#include <QString>
#include <functional>

class QToolButton;
class QWidget;

namespace orrimap {

struct MainFormControls;

class FileStepper : public QObject {
 public:
  // The file stepped to and its place in the folder ("file 3 of 12").
  using Load = std::function<void(const QString& file, const QString& place)>;

  // Watches `window`'s keys; steps from the file named in c.FNameEdit.
  FileStepper(QWidget* window, const MainFormControls& c, Load load);

  void Step(int direction);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const MainFormControls& c_;
  Load load_;
};

}  // namespace orrimap
