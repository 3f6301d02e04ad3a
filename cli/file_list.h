#pragma once
// The files a command works on: named on the command line, read from a list, and cut into
// shards for the tasks of a cluster's job array.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace orrimap::cli {

// The names of a list file, one a line, in order. A line's end ("\n", or "\r\n" from a list
// written on another system) is not part of the name; empty lines are skipped. Nothing else is
// trimmed: a name may begin or end with spaces.
std::vector<std::string> ReadFileList(std::istream& in);

// Reads the list `name` ("-" for standard input, read from `standardInput`). Throws
// std::system_error with the system's reason when the file cannot be read.
std::vector<std::string> ReadFileList(const std::string& name, std::istream& standardInput);

// The K-th of N parts of a list.
struct Shard {
  std::size_t k = 1;
  std::size_t n = 1;
};

// "K/N" with 1 <= K <= N (decimal digits only); throws CLI::ValidationError (a usage error)
// otherwise.
Shard ParseShard(const std::string& text);

// The files at positions K, K+N, K+2N, ... of the list (numbered from 1), in their order.
// Taken by position rather than by a hash of the name: the same list gives the same parts
// everywhere, the parts differ in size by one file at most (so no task of a job array waits
// on a crowded one), and every position lands in exactly one part. Dealing round the list
// also spreads a campaign's large files, which often come together, over every part.
std::vector<std::string> KeepShard(std::vector<std::string> files, Shard shard);

}  // namespace orrimap::cli
