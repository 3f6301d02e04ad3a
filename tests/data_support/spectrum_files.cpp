/*
 * Builds the bytes of a spectrum file in memory and puts them on disk. The values stand as 32-bit
 * patterns in one flat vector that Filled sizes; Of and Set then change single points through At,
 * and Bytes hands the words to the core's writer, with a header block if asked for. Callers count
 * records and points from 1.
 */
#include "tests/data_support/spectrum_files.h"

#include <filesystem>

#include "data/spectrum_bytes.h"
#include "data/spectrum_record.h"

namespace orrimap::test_support {
namespace {

// Counts from 0: record 2, point 1 is word 1 x 256 + 0 = 256.
std::size_t IndexOf(int record, int point) {
  return static_cast<std::size_t>(record - 1) * kPointsPerRecord + static_cast<std::size_t>(point - 1);
}

// 32 quiet NaNs: 7F C0 00 00 over and over.
std::string NaNHeaderBlock() {
  std::string block;
  for (std::size_t i = 0; i < kHeaderBytes / 4; ++i) block.append({'\x7F', '\xC0', '\0', '\0'});
  return block;
}

}  // namespace

SpectrumFileContent SpectrumFileContent::Filled(int records, std::uint32_t bits, bool header) {
  SpectrumFileContent content;
  content.header = header;
  content.words.assign(static_cast<std::size_t>(records) * kPointsPerRecord, bits);
  return content;
}

SpectrumFileContent SpectrumFileContent::Of(int records, const std::function<float(int r, int p)>& value,
                                            bool header) {
  SpectrumFileContent content = Filled(records, 0, header);
  for (int r = 1; r <= records; ++r)
    for (int p = 1; p <= kPointsPerRecord; ++p) content.At(r, p) = Bits(value(r, p));
  return content;
}

// A place past the last word throws std::out_of_range instead of writing outside the vector.
std::uint32_t& SpectrumFileContent::At(int record, int point) { return words.at(IndexOf(record, point)); }

SpectrumFileContent& SpectrumFileContent::Set(const std::vector<PointValue>& changes) {
  for (const PointValue& c : changes) At(c.record, c.point) = Bits(c.value);
  return *this;
}

std::vector<std::uint8_t> SpectrumFileContent::Bytes() const {
  return SpectrumFileBytes(words, header ? NaNHeaderBlock() : std::string());
}

std::vector<std::uint8_t> SpectrumBytes(int records, float fill, const std::vector<PointValue>& changes,
                                        bool header) {
  return SpectrumFileContent::Filled(records, Bits(fill), header).Set(changes).Bytes();
}

std::string WriteSpectrum(const TempDir& dir, const std::string& name, const SpectrumFileContent& content) {
  const std::string path = dir.File(name);
  WriteBytes(path, content.Bytes());
  return path;
}

std::string WriteZeros(const TempDir& dir, const std::string& name, std::uintmax_t size) {
  const std::string path = dir.File(name);
  // resize_file needs a file that exists, hence the empty one first; the bytes it adds read as
  // zero.
  WriteText(path, "");
  std::filesystem::resize_file(path, size);
  return path;
}

}  // namespace orrimap::test_support
