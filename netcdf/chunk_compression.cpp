/*
 * Turns one chunk's numbers into the zlib stream to be stored, in two passes through local
 * buffers: the bytes are regrouped by their place in the element, then deflated.
 */
#include "netcdf/chunk_compression.h"

#include <zlib.h>

#include <bit>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace orrimap {

std::vector<unsigned char> ShuffledDeflate(const schema::Values& values, int level) {
  // The file's numbers are little-endian (the writer says so for every variable).
  static_assert(std::endian::native == std::endian::little,
                "chunks are compressed from little-endian values");
  return std::visit(
      [level](const auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (std::is_same_v<T, std::string>) {
          throw std::logic_error("texts are not compressed by chunks");
          // Never reached, but without it this branch would return void, and std::visit needs one
          // return type for every alternative.
          return std::vector<unsigned char>{};
        } else {
          const std::size_t n = v.size();
          const auto* bytes = reinterpret_cast<const unsigned char*>(v.data());
          std::vector<unsigned char> shuffled(n * sizeof(T));
          // Byte b of value i goes to b * n + i: of three 4-byte floats, byte 1 of value 2 moves
          // from 9 to 5.
          for (std::size_t b = 0; b < sizeof(T); ++b)
            for (std::size_t i = 0; i < n; ++i) shuffled[b * n + i] = bytes[i * sizeof(T) + b];
          // The worst-case size goes in; compress2 replaces it with the length used, to which the
          // buffer is cut.
          uLongf size = compressBound(static_cast<uLong>(shuffled.size()));
          std::vector<unsigned char> deflated(size);
          if (compress2(deflated.data(), &size, shuffled.data(), static_cast<uLong>(shuffled.size()),
                        level) != Z_OK)
            throw std::runtime_error("cannot compress a chunk");
          // Kept until written: no more than the bytes.
          deflated.resize(size);
          deflated.shrink_to_fit();
          return deflated;
        }
      },
      values);
}

}  // namespace orrimap
