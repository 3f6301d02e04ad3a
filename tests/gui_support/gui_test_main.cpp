// main() of the window tests: the viewer's application object on the offscreen platform,
// then GoogleTest.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "gui/OrrimapApplication.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  orrimap::OrrimapApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);  // the desktop's settings are never the user's own
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
