// The one writer of spectrum file bytes: big-endian values in record order after an optional
// header block, every bit pattern written as it is.
#include "data/spectrum_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/spectrum_record.h"

namespace orrimap {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes [offset, offset + 4) of the file.
Bytes FourAt(const Bytes& file, std::size_t offset) {
  // Iterator offsets are signed, hence the casts. The caller must keep offset + 4 within the file,
  // since nothing here checks it.
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
               file.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

TEST(SpectrumBytes, EveryBitPatternIsWrittenBigEndianAtItsPlace) {
  struct Case {
    const char* name;
    std::uint32_t bits;
    Bytes bytes;
  };
  // The four different bytes of 0x12345678 expose any wrong byte order. The signalling NaN has its
  // quiet bit clear; a float operation on the way could set it and turn 7F800001 into 7FC00001.
  const Case cases[] = {
      {"1.0", 0x3F800000, {0x3F, 0x80, 0x00, 0x00}},
      {"-2.5", 0xC0200000, {0xC0, 0x20, 0x00, 0x00}},
      {"-0.0", 0x80000000, {0x80, 0x00, 0x00, 0x00}},
      {"asymmetric bytes", 0x12345678, {0x12, 0x34, 0x56, 0x78}},
      {"quiet NaN with a payload", 0x7FC00001, {0x7F, 0xC0, 0x00, 0x01}},
      {"signalling NaN", 0x7F800001, {0x7F, 0x80, 0x00, 0x01}},
      {"negative NaN, all bits set", 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  const std::size_t at = kPointsPerRecord + 6;  // record 2, point 7
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All other values are 1.0, so a write that lands one place off also damages a neighbour that
    // is checked below.
    std::vector<std::uint32_t> bits(2 * kPointsPerRecord, 0x3F800000);
    bits[at] = c.bits;
    std::vector<float> values(bits.size());
    // bit_cast keeps the pattern; a numeric conversion would turn 0x3F800000 into 1065353216.0.
    for (std::size_t i = 0; i < bits.size(); ++i) values[i] = std::bit_cast<float>(bits[i]);

    const Bytes fromBits = SpectrumFileBytes(bits);
    ASSERT_EQ(fromBits.size(), 2048u);
    // Index 262 times four bytes puts the value at offset 1048, and its neighbours at 1044 and
    // 1052.
    EXPECT_EQ(FourAt(fromBits, 4 * at), c.bytes);
    EXPECT_EQ(FourAt(fromBits, 4 * at - 4), (Bytes{0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(FourAt(fromBits, 4 * at + 4), (Bytes{0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(SpectrumFileBytes(values), fromBits);
  }
}

TEST(SpectrumBytes, HeaderBlockComesFirstAsItIs) {
  // The ends of the block differ from its filling, so a shifted or shortened header cannot pass.
  // The last byte lies above 0x7F, which is negative where char is signed and must still come out
  // as A5.
  std::string header(kHeaderBytes, ' ');
  header.front() = 'H';
  header.back() = '\xA5';
  const std::vector<float> values(kPointsPerRecord, 1.0f);
  const Bytes file = SpectrumFileBytes(values, header);
  ASSERT_EQ(file.size(), 128u + 1024u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 128), header);
  EXPECT_EQ(Bytes(file.begin() + 128, file.end()), SpectrumFileBytes(values));
}

TEST(SpectrumBytes, HeaderOfAnotherSizeOrPartOfARecordIsRefused) {
  struct Case {
    const char* name;
    std::size_t values;
    std::size_t header;
    bool refused;
  };
  // The number of values must be a multiple of 256, zero included, and the header either absent or
  // exactly 128 bytes. Each limit is tried one step below and one above.
  const Case cases[] = {
      {"no values, no header", 0, 0, false},
      {"one record less one value", 255, 0, true},
      {"one record", 256, 0, false},
      {"one record and one value", 257, 0, true},
      {"header one byte short", 256, 127, true},
      {"header of 128 bytes", 256, 128, false},
      {"header one byte long", 256, 129, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> values(c.values, 1.0f);
    const std::vector<std::uint32_t> bits(c.values, 0x3F800000);
    const std::string header(c.header, ' ');
    // Both overloads have to refuse the same sizes, so each is called with equally long input.
    if (c.refused) {
      EXPECT_THROW(SpectrumFileBytes(values, header), std::invalid_argument);
      EXPECT_THROW(SpectrumFileBytes(bits, header), std::invalid_argument);
    } else {
      EXPECT_EQ(SpectrumFileBytes(values, header).size(), c.header + 4 * c.values);
    }
  }
}

}  // namespace
}  // namespace orrimap
