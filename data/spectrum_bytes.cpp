/*
 * Turns values into file bytes in one pass: both public overloads go through FileBytes, which
 * checks the layout before it builds anything, copies the header and appends four bytes per value.
 * The BitsOf overloads let that one template serve raw bit patterns and floats alike.
 */
#include "data/spectrum_bytes.h"

#include <bit>
#include <stdexcept>

#include "data/spectrum_record.h"

namespace orrimap {
namespace {

void CheckLayout(std::size_t count, std::string_view header) {
  if (!header.empty() && header.size() != kHeaderBytes)
    throw std::invalid_argument("a header block is 128 bytes, not " + std::to_string(header.size()));
  // No values at all pass too, giving an empty result or a bare header.
  if (count % kPointsPerRecord != 0)
    throw std::invalid_argument(std::to_string(count) + " values do not fill whole records of 256");
}

// The value as a bit pattern without passing through arithmetic, which could quiet a NaN.
std::uint32_t BitsOf(std::uint32_t bits) { return bits; }
std::uint32_t BitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

template <typename Value>
std::vector<std::uint8_t> FileBytes(std::span<const Value> values, std::string_view header) {
  CheckLayout(values.size(), header);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(header.size() + values.size() * 4);
  bytes.insert(bytes.end(), header.begin(), header.end());
  for (const Value& value : values) {
    const std::uint32_t bits = BitsOf(value);
    // Shifting puts the highest byte first whatever the machine's own byte order: 0x40490FDB
    // becomes 40, 49, 0F, DB.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> SpectrumFileBytes(std::span<const std::uint32_t> bits, std::string_view header) {
  return FileBytes(bits, header);
}

std::vector<std::uint8_t> SpectrumFileBytes(std::span<const float> values, std::string_view header) {
  return FileBytes(values, header);
}

}  // namespace orrimap
