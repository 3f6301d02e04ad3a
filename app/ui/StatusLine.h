#pragma once
// The main window's status line: one panel of text in a fixed-pitch font whose text and text
// colour are set together and painted at once, so that a message shows while a long command
// runs on the same thread.
#include <QColor>
#include <QStatusBar>

class QLabel;

namespace orrimap {

class StatusLine : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusLine(const QString& text, QWidget* parent = nullptr);
  void Show(const QString& text, const QColor& color);
  QString Text() const;
  QColor TextColor() const;

 private:
  QLabel* panel_;
};

}  // namespace orrimap
