/*
 * Runs the program at ORRIMAP_CLI_PATH through the shell with --version, discards what it prints
 * and expects status zero.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Cli, VersionExitsZero) {
  std::string cmd = std::string(ORRIMAP_CLI_PATH) + " --version > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
