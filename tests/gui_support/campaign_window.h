#pragma once
// Shared by the tests of the Campaign window and of the main window that opens it: waiting for
// the window to show the section of every file worked on.
#include <QElapsedTimer>
#include <QSignalSpy>

#include "campaign/ui/TCampaignForm.h"

namespace orrimap::gui_test {

// Runs the event loop until `shown` (a spy on TCampaignForm::SectionShown) has told of a
// complete section, or ten seconds have passed; false then.
inline bool WaitForCompleteSection(QSignalSpy& shown) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    for (const QList<QVariant>& s : shown)
      if (s.at(1).toBool()) return true;
    if (waited.elapsed() > 10000) return false;
    shown.wait(50);
  }
}

}  // namespace orrimap::gui_test
