// main() of the benchmark programs that need no application object.
#include "bench/support/bench_runner.h"

int main(int argc, char** argv) { return orrimap::bench::RunBenchmarks(argc, argv); }
