/*
 * Runs the registered benchmarks through a console reporter that also collects the failed runs, so
 * that their messages can be repeated on stderr after the tables and turned into the exit status.
 */
#include "bench/support/bench_runner.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace orrimap::bench {
namespace {

// The console's report, remembering which runs ended in an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
 public:
  std::vector<std::string> failed;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
    // The base class prints the table; without this call the override would silence it.
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ErrorNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& f : reporter.failed) std::cerr << "benchmark failed: " << f << '\n';
  return reporter.failed.empty() ? 0 : 1;
}

long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  // Skips the six characters of the label; stol passes over blanks and stops before the unit.
  return -1;
}

}  // namespace orrimap::bench
