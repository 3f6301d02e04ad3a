// main() of the window tests: the viewer's application object on the offscreen platform,
// then GoogleTest.
#include <gtest/gtest.h>

#include "gui/OrrimapApplication.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  orrimap::OrrimapApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
