#pragma once
// A chunk of a variable compressed as the file's shuffle and deflate filters would compress it,
// on any thread: so that the files of a campaign are compressed on the batch's threads while one
// thread writes, instead of by the library on that one thread.
#include <cstddef>
#include <vector>

#include "schema/dataset_schema.h"

namespace orrimap {

// The bytes of `values` (one chunk, in C order; numbers, not texts) as they are stored little-endian,
// shuffled by the element's bytes (first every value's first byte, then every second byte, ...)
// and deflated at `level` (1..9) into one zlib stream: what HDF5's shuffle filter followed by its
// deflate filter makes of them. Thread-safe.
std::vector<unsigned char> ShuffledDeflate(const schema::Values& values, int level);

}  // namespace orrimap
