#pragma once
// The application object: its name, and the one general failure report. A
// failure that no code handles (an exception leaving an event handler) ends the current
// command and is shown in a message box carrying the failure's own text; the program then
// waits for the user again.
#include <QApplication>
#include <exception>
#include <functional>

namespace orrimap {

class OrrimapApplication : public QApplication {
 public:
  // Sets no display name, so window captions read exactly as each window sets them.
  OrrimapApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the general failure report for an exception (a modal box with its text). Tests may
// replace the presenter to capture the text instead of showing a box.
void ReportFailure(const std::exception& e);
void ReportUnknownFailure();
using FailurePresenter = std::function<void(const QString& text)>;
void SetFailurePresenter(FailurePresenter presenter);  // empty: the message box

// Runs a command; what it throws reaches the general failure report. For handlers that run
// outside the event loop's delivery (e.g. called straight from a test) and for lambdas
// connected to signals.
void RunCommand(const std::function<void()>& command);

// A slot for connect() that runs `handler` of `window` as one command (see RunCommand).
template <class Window>
auto AsCommand(Window* window, void (Window::*handler)()) {
  return [window, handler] { RunCommand([window, handler] { (window->*handler)(); }); };
}

}  // namespace orrimap
