// The text of the progress line: files done of the total, the rate and the time left.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

namespace orrimap::cli {
namespace {

TEST(ProgressLine, TextTellsDoneOfTotalRateAndTimeLeft) {
  struct Case {
    const char* name;
    std::size_t done, total;
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {"nothing done yet", 0, 1000, 0.5, "0/1000 files"},
      {"no time passed", 3, 1000, 0.0, "3/1000 files"},
      {"seconds left", 10, 20, 2.0, "10/20 files, 5.0 files/s, 2 s left"},
      {"minutes left", 100, 1000, 10.0, "100/1000 files, 10.0 files/s, 1 min 30 s left"},
      {"an hour left", 1, 3602, 1.0, "1/3602 files, 1.0 files/s, 1 h 00 min left"},
      {"all done", 1000, 1000, 8.0, "1000/1000 files, 125.0 files/s, done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProgressText(c.done, c.total, std::chrono::duration<double>(c.seconds)), c.text);
  }
}

}  // namespace
}  // namespace orrimap::cli
