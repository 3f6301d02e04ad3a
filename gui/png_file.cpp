#include "gui/png_file.h"

#include <png.h>
#include <zlib.h>

#include <QIODevice>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orrimap {

namespace {

// zlib's loops are SSE2 code. Some AVX routines that run before (in drawing the chart) return
// with the upper halves of the vector registers still in use, and then every SSE2 instruction
// pays for it: compressing the default map took 25 ms instead of 8, depending on where the
// buffers happened to lie. VZEROUPPER clears them; it exists only with AVX.
#if defined(__x86_64__)
__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }
void ClearUpperVectorHalves() {
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) ZeroUpperAvx();
}
#else
void ClearUpperVectorHalves() {}
#endif

void WriteToDevice(png_structp png, png_bytep data, png_size_t size) {
  auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
  if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
      static_cast<qint64>(size))
    png_error(png, "the device refused the bytes");
  ClearUpperVectorHalves();  // the file's writes may leave them in use again
}

void FlushNothing(png_structp) {}

// libpng reports an error by jumping back to the setjmp below: nothing between holds a resource
// of its own (the image outlives the call, the structures are freed by the caller).
bool WriteRows(png_structp png, png_infop info, QSize size, QSize dotsPerMeter,
               const std::function<const uchar*(int y)>& line) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(size.width()), static_cast<png_uint_32>(size.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dotsPerMeter.width() > 0 && dotsPerMeter.height() > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(dotsPerMeter.width()),
                 static_cast<png_uint_32>(dotsPerMeter.height()), PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  // Format_RGB32 lies in memory as B, G, R, 0xFF on a little-endian machine and 0xFF, R, G, B on
  // a big-endian one: libpng reorders and drops the fourth byte.
  if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < size.height(); ++y) {
    const uchar* pixels = line(y);
    ClearUpperVectorHalves();
    png_write_row(png, const_cast<png_bytep>(pixels));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WriteOpaquePngLines(QSize size, QSize dotsPerMeter, const std::function<const uchar*(int y)>& line,
                         QIODevice* device) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) throw std::bad_alloc();
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, device, WriteToDevice, FlushNothing);
  const bool written = WriteRows(png, info, size, dotsPerMeter, line);
  png_destroy_write_struct(&png, &info);
  return written;
}

bool WriteOpaquePng(const QImage& source, QIODevice* device) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);  // no copy when it is already
  return WriteOpaquePngLines(
      image.size(), QSize(image.dotsPerMeterX(), image.dotsPerMeterY()),
      [&](int y) { return image.constScanLine(y); }, device);
}

}  // namespace orrimap
