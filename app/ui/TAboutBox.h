#pragma once
// The About box: the program picture, the product name and the version, and OK.
#include <QDialog>
#include <QPixmap>

namespace orrimap {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

// The program's picture: a small intensity map with its colour bar, drawn at `size` pixels.
QPixmap ProgramPicture(int size);

}  // namespace orrimap
