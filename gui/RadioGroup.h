#pragma once
// A framed group of radio buttons with a caption, one item selected, items numbered from 0
// in the order given. Clicked() is raised when the user selects an item, not when the program
// does.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace orrimap {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const;
  int Count() const;

 signals:
  void Clicked();

 private:
  QButtonGroup* buttons_;
};

}  // namespace orrimap
