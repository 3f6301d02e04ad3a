#pragma once
// The main window's status line: one panel of text in a fixed-pitch font whose text and text
// colour are set together and painted at once, so that a message shows while a long command
// runs on the same thread.
#include <QColor>
#include <QStatusBar>

class QLabel;

namespace orrimap {

// The colours of the status line's messages: each step of a load, of Apply and of a zoom in
// its own, "Ready." in black.
namespace status_colours {
inline const QColor kBlack(0, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);
inline const QColor kLime(0, 255, 0);
inline const QColor kRed(255, 0, 0);
}  // namespace status_colours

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
