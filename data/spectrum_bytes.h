#pragma once
// The bytes of a spectrum file: an optional header block of 128 bytes, then every record's
// 256 values as big-endian float32 (1.0 is 3F 80 00 00). Whatever writes spectrum files, the
// synthetic generator and the test fixtures alike, builds them here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/spectrum_record.h"

namespace orrimap {

// The file holding `header` (empty, or exactly kHeaderBytes bytes), then `bits`: the bit
// patterns of the values in record order (record r, point p at (r - 1) x 256 + p - 1), each
// written as it is, so NaN payloads and -0.0 come out exactly. Throws std::invalid_argument
// for a header of another size or values that do not fill whole records.
std::vector<std::uint8_t> SpectrumFileBytes(std::span<const std::uint32_t> bits,
                                            std::string_view header = {});

// The same for values; each value is written with its own bit pattern.
std::vector<std::uint8_t> SpectrumFileBytes(std::span<const float> values, std::string_view header = {});

}  // namespace orrimap
