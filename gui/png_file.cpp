#include "gui/png_file.h"

#include <QIODevice>
#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orrimap {

namespace {

constexpr std::size_t kChunkBytes = 1 << 18;  // the largest IDAT chunk written
constexpr unsigned char kFilterSub = 1;
constexpr int kBytesPerPixel = 3;

void PutBigEndian(unsigned char* out, std::uint32_t v) {
  out[0] = static_cast<unsigned char>(v >> 24);
  out[1] = static_cast<unsigned char>(v >> 16);
  out[2] = static_cast<unsigned char>(v >> 8);
  out[3] = static_cast<unsigned char>(v);
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(QIODevice* device, const char (&type)[5], const unsigned char* data, std::size_t size) {
  unsigned char head[8];
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  std::copy(type, type + 4, head + 4);
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  unsigned char tail[4];
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  return device->write(reinterpret_cast<const char*>(head), 8) == 8 &&
         (size == 0 || device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                           static_cast<qint64>(size)) &&
         device->write(reinterpret_cast<const char*>(tail), 4) == 4;
}

bool WriteHeader(QIODevice* device, const QImage& image) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (device->write(reinterpret_cast<const char*>(kSignature), sizeof kSignature) != sizeof kSignature)
    return false;
  std::array<unsigned char, 13> header{};
  PutBigEndian(header.data(), static_cast<std::uint32_t>(image.width()));
  PutBigEndian(header.data() + 4, static_cast<std::uint32_t>(image.height()));
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB; compression, filter method and interlace stay 0
  if (!WriteChunk(device, "IHDR", header.data(), header.size())) return false;
  if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0) return true;
  std::array<unsigned char, 9> resolution{};
  PutBigEndian(resolution.data(), static_cast<std::uint32_t>(image.dotsPerMeterX()));
  PutBigEndian(resolution.data() + 4, static_cast<std::uint32_t>(image.dotsPerMeterY()));
  resolution[8] = 1;  // per metre
  return WriteChunk(device, "pHYs", resolution.data(), resolution.size());
}

// Row y as it is stored: the filter byte, then R, G, B of each pixel less those of the pixel
// to its left (modulo 256).
void FilterRow(const QRgb* pixels, int width, unsigned char* out) {
  *out++ = kFilterSub;
  QRgb left = 0;  // the pixel left of the first counts as black
  for (int x = 0; x < width; ++x) {
    const QRgb p = pixels[x];
    *out++ = static_cast<unsigned char>(qRed(p) - qRed(left));
    *out++ = static_cast<unsigned char>(qGreen(p) - qGreen(left));
    *out++ = static_cast<unsigned char>(qBlue(p) - qBlue(left));
    left = p;
  }
}

// zlib's loops are SSE2 code. Some AVX routines that run before (in drawing the chart) return
// with the upper halves of the vector registers still in use, and then every SSE2 instruction
// pays for it: on our machines compressing the default map took 25 ms instead of 8, depending
// on where the buffers happened to lie. VZEROUPPER clears them; it exists only with AVX.
#if defined(__x86_64__)
__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }
void ClearUpperVectorHalves() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpperAvx();
}
#else
void ClearUpperVectorHalves() {}
#endif

// The zlib stream of the filtered rows, cut into IDAT chunks.
class ImageData {
 public:
  explicit ImageData(QIODevice* device) : device_(device), out_(kChunkBytes) {
    if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
    z_.next_out = out_.data();
    z_.avail_out = static_cast<uInt>(out_.size());
  }
  ~ImageData() { deflateEnd(&z_); }
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  bool Add(unsigned char* data, std::size_t size) { return Compress(data, size, Z_NO_FLUSH); }
  bool Finish() { return Compress(nullptr, 0, Z_FINISH) && (z_.avail_out == out_.size() || Flush()); }

 private:
  bool Compress(unsigned char* data, std::size_t size, int flush) {
    z_.next_in = data;
    z_.avail_in = static_cast<uInt>(size);
    for (;;) {
      ClearUpperVectorHalves();  // the file's writes in between may leave them in use again
      const int status = deflate(&z_, flush);
      if (status == Z_STREAM_ERROR) throw std::logic_error("the PNG stream is broken");
      // deflate stops when the output is full, or else when it has taken all the input (and,
      // finishing, ended the stream).
      const bool full = z_.avail_out == 0;
      if (full && !Flush()) return false;
      if (status == Z_STREAM_END || (!full && flush != Z_FINISH)) return true;
    }
  }
  bool Flush() {
    const std::size_t used = out_.size() - z_.avail_out;
    z_.next_out = out_.data();
    z_.avail_out = static_cast<uInt>(out_.size());
    return WriteChunk(device_, "IDAT", out_.data(), used);
  }

  QIODevice* device_;
  std::vector<unsigned char> out_;
  z_stream z_{};
};

}  // namespace

bool WriteOpaquePng(const QImage& source, QIODevice* device) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);  // no copy when it is already
  if (!WriteHeader(device, image)) return false;
  {
    ImageData data(device);
    const int width = image.width();
    std::vector<unsigned char> row(1 + static_cast<std::size_t>(width) * kBytesPerPixel);
    for (int y = 0; y < image.height(); ++y) {
      FilterRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, row.data());
      if (!data.Add(row.data(), row.size())) return false;
    }
    if (!data.Finish()) return false;
  }
  return WriteChunk(device, "IEND", nullptr, 0);
}

}  // namespace orrimap
