// The batch machinery in-process: order of the output whatever the order of the work, failures
// kept to their file, and work handed to the batch's own thread.
#include "cli/batch_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "cli/cli_messages.h"

namespace orrimap::cli {
namespace {

// Feeds small in-memory jobs to RunBatch and RunBatchInOrder and compares the exit status and both
// output streams with exact text. RunAndCapture redirects stdout and stderr around RunBatch and
// returns a Printed; the test of RunBatchInOrder does its own capturing, since that call takes a
// second callback. Sleeps in the work make files finish out of order, so output that followed
// completion would differ from the expected text. Counters touched by the work are atomic because
// several threads may run it at once.
struct Printed {
  int status;
  std::string out;
  std::string err;
};

Printed RunAndCapture(const std::vector<std::string>& files, int jobs, const FileWork& work) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = RunBatch(files, BatchSettings{jobs, false}, work);
  // The initialisers run left to right, and each Get call ends its capture, so whatever the
  // assertions print later reaches the real streams again.
  Printed p{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return p;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) files.push_back("f" + std::to_string(i));
  return files;
}

TEST(BatchRun, OutputComesInTheGivenOrderWhenLaterFilesFinishFirst) {
  const std::vector<std::string> files = Names(12);
  std::string expected;
  for (const std::string& f : files) expected += f + "\n";
  // From a single job up to 40, which is more than the 12 files.
  for (int jobs : {1, 2, 5, 40}) {
    SCOPED_TRACE(jobs);
    // File 0 sleeps 24 ms and file 11 sleeps 2 ms. The index stays below 12, so the unsigned
    // subtraction cannot wrap.
    const Printed p = RunAndCapture(files, jobs, [&](const std::string& file, std::size_t index) {
      // Early files take longest, so that the threads finish them last.
      std::this_thread::sleep_for(std::chrono::milliseconds(2 * (12 - index)));
      return FileResult{0, file + "\n", {}};
    });
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out, expected);
    EXPECT_EQ(p.err, "");
  }
}

TEST(BatchRun, AFailingFileInTheMiddleStopsNoOtherAndItsMessagesCarryItsName) {
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    // A file can fail in two ways here: bad.tl returns status 1 with its own messages, while
    // throws.tl throws, and the exception text comes back as one message with "Error: " before it.
    const Printed p = RunAndCapture({"a.tl", "bad.tl", "c.tl", "throws.tl", "e.tl"}, jobs,
                                    [](const std::string& file, std::size_t) -> FileResult {
                                      if (file == "bad.tl") return {1, "", {"Error: first", "second"}};
                                      if (file == "throws.tl") throw std::runtime_error("no memory");
                                      return {0, file + "\n", {"note"}};
                                    });
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.out, "a.tl\nc.tl\ne.tl\n");
    EXPECT_EQ(p.err,
              "a.tl: note\nbad.tl: Error: first\nbad.tl: second\nc.tl: note\n"
              "throws.tl: Error: no memory\ne.tl: note\n");
  }
}

TEST(BatchRun, NoFilesIsSuccess) {
  // This work would fail and print "x", so status 0 and empty output show that it was not called.
  const Printed p = RunAndCapture({}, 4, [](const std::string&, std::size_t) {
    return FileResult{1, "x", {}};
  });
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.out, "");
}

TEST(BatchRun, WorkHandedToTheBatchThreadRunsOnTheThreadThatCalledRunBatch) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> onCaller{0};
  std::atomic<int> elsewhere{0};
  const Printed p = RunAndCapture(Names(8), 3, [&](const std::string& file, std::size_t) {
    if (std::this_thread::get_id() != caller) ++elsewhere;
    OnBatchThread([&] {
      if (std::this_thread::get_id() == caller) ++onCaller;
    });
    // The exception thrown on the batch's thread comes back out of OnBatchThread into the work of
    // f5 and ends as that file's message.
    if (file == "f5") OnBatchThread([] { throw std::runtime_error("refused"); });
    return FileResult{0, "", {}};
  });
  // f5 is counted in both totals, because it throws after the two increments.
  EXPECT_EQ(onCaller, 8);
  EXPECT_EQ(elsewhere, 8);
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.err, "f5: Error: refused\n");
}

TEST(BatchRun, CapturedWorkKeepsOutputAndMessagesAndReportsWhatItThrows) {
  const FileResult ok = CaptureFileWork([](std::ostream& out) {
    out << "text\n";
    StderrMessages messages;
    // The message lands in the result and not on stderr, with its line break "\r\n" turned into
    // one space.
    messages.ShowMessage("a warning\r\non two lines");
    return kExitOk;
  });
  EXPECT_EQ(ok.status, kExitOk);
  EXPECT_EQ(ok.out, "text\n");
  EXPECT_EQ(ok.messages, std::vector<std::string>{"a warning on two lines"});

  const FileResult failed =
      CaptureFileWork([](std::ostream&) -> int { throw std::runtime_error("disk full"); });
  EXPECT_EQ(failed.status, kExitFailure);
  EXPECT_EQ(failed.messages, std::vector<std::string>{"Error: disk full"});
}

TEST(BatchRunInOrder, RunsInTheGivenOrderAndTheFirstFailureEndsTheBatch) {
  struct Case {
    const char* name;
    int jobs;
    std::size_t failing;  // the file whose work fails (or whose writing throws); 100: none
    bool writingThrows;
  };
  const Case cases[] = {
      {"every file, one thread", 1, 100, false},     {"every file, five threads", 5, 100, false},
      {"a failing file, one thread", 1, 7, false},   {"a failing file, five threads", 5, 7, false},
      {"a failing write, five threads", 5, 7, true},
  };
  const std::vector<std::string> files = Names(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<std::size_t> started = 0;
    std::vector<std::size_t> written;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunBatchInOrder(
        files, BatchSettings{c.jobs, false},
        [&](const std::string& file, std::size_t index) {
          // The sleep goes from 0 to 800 microseconds and starts again at each fifth file, so with
          // several threads file 5 can overtake file 4.
          ++started;
          // Later files finish first.
          std::this_thread::sleep_for(std::chrono::microseconds(200 * (index % 5)));
          if (index == c.failing && !c.writingThrows) return FileResult{1, "", {"Error: no"}};
          return FileResult{0, file + "\n", {}};
        },
        [&](std::size_t index) {
          if (index == c.failing && c.writingThrows) throw std::runtime_error("disk full");
          // A plain vector without a lock: the test relies on this callback not running on two
          // threads at once.
          written.push_back(index);
        });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // With failing = 100 this is all 60 files; with failing = 7 it is 7, that is f0 to f6.
    const std::size_t done = std::min(c.failing, files.size());
    std::vector<std::size_t> expected(done);
    std::string printed;
    for (std::size_t i = 0; i < done; ++i) {
      expected[i] = i;
      printed += files[i] + "\n";
    }
    EXPECT_EQ(written, expected);
    // A file whose work fails prints nothing to stdout. When the writing throws, the output of f7
    // has already been printed, so it follows f0 to f6 in out although 7 is absent from written.
    if (c.failing < files.size()) {
      EXPECT_EQ(status, 1);
      // Nothing after the failing file is printed, and few were started beyond it.
      EXPECT_EQ(out, printed + (c.writingThrows ? files[c.failing] + "\n" : ""));
      EXPECT_EQ(err, files[c.failing] + (c.writingThrows ? ": Error: disk full\n" : ": Error: no\n"));
      // Reaching f7 takes 8 starts, and the limit of fewer than 17 leaves room for 8 more that
      // other threads may have begun before the failure was known.
      EXPECT_LT(started.load(), c.failing + 10);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(out, printed);
      EXPECT_EQ(started.load(), files.size());
    }
  }
}

}  // namespace
}  // namespace orrimap::cli
