#pragma once
// Runs the benchmarks named on the command line as Google Benchmark's own main does, but ends
// with status 1 when any of them reported an error (SkipWithError), so that a benchmark that
// fails breaks the smoke run the tests make of it, as a failing test would.
namespace orrimap::bench {

int RunBenchmarks(int argc, char** argv);

// The peak resident memory of this process so far (VmHWM of /proc/self/status) in KiB; -1 where
// the system does not tell it.
long PeakMemoryKiB();

}  // namespace orrimap::bench
