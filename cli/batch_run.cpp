#include "cli/batch_run.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "cli/cli_messages.h"
#include "cli/progress_line.h"

namespace orrimap::cli {
namespace {

// How far ahead of the printing the threads may run, in files per thread: enough that a slow
// file does not leave the others idle, few enough that the results waiting stay a handful.
constexpr std::size_t kFilesAheadPerJob = 4;
// Into one output the files' work is written on one thread, which is the slower side: a few
// files ready are enough to keep it busy, and each waiting file holds its records.
constexpr std::size_t kFilesAheadInOrder = 8;

// A task handed to the batch's own thread by OnBatchThread.
struct ThreadTask {
  const std::function<void()>* task;
  bool finished = false;
  std::exception_ptr failure;
};

FileResult FailureOf(const std::exception_ptr& failure) {
  FileResult result;
  result.status = kExitFailure;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    result.messages.push_back(MessageOnOneLine(FailureText(e)));
  } catch (...) {
    result.messages.push_back(ErrorText("unknown failure"));
  }
  return result;
}

// An exception that left a worker's thread function would end the whole process, so whatever
// escapes the work becomes a failed result here.
FileResult RunGuarded(const FileWork& work, const std::string& file, std::size_t index) {
  try {
    return work(file, index);
  } catch (...) {
    return FailureOf(std::current_exception());
  }
}

// What runs in order on the batch's thread, and whether a failure ends the batch.
struct Ordered {
  const std::function<void(std::size_t index)>* inOrder = nullptr;
  bool stopAtFailure = false;
  std::size_t ahead = 0;  // files the threads may run ahead of the printing; 0: kFilesAheadPerJob each
};

// The result of file `index` once Ordered::inOrder has run for it; what that threw is the
// file's failure.
FileResult InOrder(const Ordered& ordered, std::size_t index, FileResult result) {
  if (ordered.inOrder && result.status == kExitOk) {
    try {
      (*ordered.inOrder)(index);
    } catch (...) {
      FileResult failure = FailureOf(std::current_exception());
      result.messages.insert(result.messages.end(), failure.messages.begin(), failure.messages.end());
      result.status = failure.status;
    }
  }
  return result;
}

class Printer {
 public:
  Printer(const std::vector<std::string>& files, const BatchSettings& settings)
      : files_(files),
        progress_(files.size(), settings.progress),
        out_(settings.output ? *settings.output : std::cout),
        outputOnTerminal_(!settings.output && StandardOutputIsATerminal()),
        separator_(settings.separator) {}

  void Print(std::size_t index, const FileResult& result) {
    if (result.status != kExitOk) failed_ = true;
    // The line gives way to whatever else reaches the terminal.
    if (!result.messages.empty() || (!result.out.empty() && outputOnTerminal_)) progress_.Clear();
    if (!result.out.empty()) {
      if (printedOutput_) out_ << separator_;
      out_ << result.out << std::flush;
      printedOutput_ = true;
    }
    for (const std::string& line : result.messages) std::cerr << files_[index] << ": " << line << '\n';
    std::cerr.flush();
    progress_.Update(index + 1);
  }
  int Status() const { return failed_ ? kExitFailure : kExitOk; }
  bool Failed() const { return failed_; }

 private:
  const std::vector<std::string>& files_;
  ProgressLine progress_;
  std::ostream& out_;
  const bool outputOnTerminal_;
  const std::string separator_;
  bool printedOutput_ = false;
  bool failed_ = false;
};

class ParallelBatch {
 public:
  ParallelBatch(const std::vector<std::string>& files, std::size_t jobs, const FileWork& work,
                std::size_t ahead)
      : files_(files), work_(work), ahead_(ahead > 0 ? ahead : jobs * kFilesAheadPerJob) {}

  void Run(std::size_t jobs, const Ordered& ordered, Printer& printer) {
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < jobs; ++t) threads.emplace_back([this] { Work(); });
    for (std::size_t index = 0; index < files_.size(); ++index) {
      printer.Print(index, InOrder(ordered, index, WaitFor(index)));
      if (ordered.stopAtFailure && printer.Failed()) {
        Stop(index + 1);
        return;
      }
    }
  }

  // Called from a worker: hands `task` to the batch's thread and waits for it.
  void RunOnBatchThread(const std::function<void()>& task) {
    // Lives on the worker's stack with only its address queued, which holds because the worker
    // stays blocked here until finished is set.
    ThreadTask handed{&task, false, nullptr};
    std::unique_lock lock(mutex_);
    tasks_.push_back(&handed);
    forBatchThread_.notify_one();
    taskDone_.wait(lock, [&] { return handed.finished; });
    if (handed.failure) std::rethrow_exception(handed.failure);
  }

  static thread_local ParallelBatch* current;

 private:
  // No file is started any more; those under way from `from` on are waited for (their tasks for
  // this thread run meanwhile) and dropped.
  void Stop(std::size_t from) {
    std::size_t started;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      started = next_;
      room_.notify_all();
    }
    for (std::size_t index = from; index < started; ++index) WaitFor(index);
  }

  void Work() {
    current = this;
    for (;;) {
      std::size_t index;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || next_ >= files_.size() || next_ < printed_ + ahead_; });
        if (stopped_ || next_ >= files_.size()) return;
        index = next_++;
      }
      FileResult result = RunGuarded(work_, files_[index], index);
      std::lock_guard lock(mutex_);
      finished_.emplace(index, std::move(result));
      forBatchThread_.notify_one();
    }
  }

  // The result of file `index`, running the workers' tasks for this thread meanwhile.
  FileResult WaitFor(std::size_t index) {
    std::unique_lock lock(mutex_);
    for (;;) {
      forBatchThread_.wait(lock, [&] { return !tasks_.empty() || finished_.count(index) > 0; });
      // Tasks go before results, because the file being waited for may itself be blocked on one.
      if (!tasks_.empty()) {
        ThreadTask* handed = tasks_.front();
        tasks_.pop_front();
        // Released while the task runs, so that other workers can go on claiming files and storing
        // results.
        lock.unlock();
        try {
          (*handed->task)();
        } catch (...) {
          handed->failure = std::current_exception();
        }
        lock.lock();
        // Set under the lock; once the lock is released the worker may return and its ThreadTask
        // is gone, so handed must not be used after that.
        handed->finished = true;
        // Workers share this condition and each checks its own flag, so all are woken.
        taskDone_.notify_all();
        continue;
      }
      auto it = finished_.find(index);
      FileResult result = std::move(it->second);
      finished_.erase(it);
      printed_ = index + 1;
      room_.notify_all();
      return result;
    }
  }

  const std::vector<std::string>& files_;
  const FileWork& work_;
  const std::size_t ahead_;
  std::mutex mutex_;
  std::condition_variable forBatchThread_;  // a result or a task has come in
  std::condition_variable room_;            // the printing has moved on
  std::condition_variable taskDone_;
  std::size_t next_ = 0;
  std::size_t printed_ = 0;
  bool stopped_ = false;
  std::map<std::size_t, FileResult> finished_;
  std::deque<ThreadTask*> tasks_;
};

thread_local ParallelBatch* ParallelBatch::current = nullptr;

int RunOrdered(const std::vector<std::string>& files, const BatchSettings& settings, const FileWork& work,
               const Ordered& ordered) {
  Printer printer(files, settings);
  const std::size_t jobs =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(settings.jobs, 1)), files.size());
  if (jobs <= 1) {
    for (std::size_t index = 0; index < files.size(); ++index) {
      printer.Print(index, InOrder(ordered, index, RunGuarded(work, files[index], index)));
      if (ordered.stopAtFailure && printer.Failed()) break;
    }
  } else {
    ParallelBatch batch(files, jobs, work, ordered.ahead);
    batch.Run(jobs, ordered, printer);
  }
  return printer.Status();
}

}  // namespace

int RunBatch(const std::vector<std::string>& files, const BatchSettings& settings, const FileWork& work) {
  return RunOrdered(files, settings, work, Ordered{});
}

int RunBatchInOrder(const std::vector<std::string>& files, const BatchSettings& settings,
                    const FileWork& work, const std::function<void(std::size_t index)>& inOrder) {
  return RunOrdered(files, settings, work, Ordered{&inOrder, true, kFilesAheadInOrder});
}

void OnBatchThread(const std::function<void()>& task) {
  if (ParallelBatch::current)
    ParallelBatch::current->RunOnBatchThread(task);
  else
    task();
}

FileResult CaptureFileWork(const std::function<int(std::ostream& out)>& body) {
  FileResult result;
  std::ostringstream out;
  {
    // The body runs inside this scope because its failure is reported through PrintError; the
    // lines are moved out before the capture ends.
    CapturedErrors captured;
    result.status = RunReportingFailures([&] { return body(out); });
    result.messages = std::move(captured.lines);
  }
  result.out = std::move(out).str();
  return result;
}

}  // namespace orrimap::cli
