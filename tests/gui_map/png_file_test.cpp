// PNG files of opaque pictures: what Qt's reader finds in them is the picture written, pixel
// for pixel with its resolution, and a device that stops taking bytes is a failure.
#include "gui/png_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace orrimap::gui_test {
namespace {

QImage Noise(QSize size, quint32 seed) {
  QImage image(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
  return image;
}

QImage Flat(QSize size, QRgb color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// A device that takes `limit` bytes and refuses the rest, as a full disk does.
class FullAfter : public QIODevice {
 public:
  explicit FullAfter(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    if (taken_ + size > limit_) return -1;
    taken_ += size;
    return size;
  }

 private:
  qint64 limit_;
  qint64 taken_ = 0;
};

TEST(PngFile, ReadsBackAsThePictureWritten) {
  struct Case {
    const char* name;
    QImage image;
  };
  QImage printed = Noise(QSize(5, 3), 3);
  printed.setDotsPerMeterX(11811);  // 300 dpi
  printed.setDotsPerMeterY(5906);
  const Case cases[] = {
      {"one pixel", Noise(QSize(1, 1), 1)},
      {"odd width, every byte value", Noise(QSize(7, 5), 2)},
      {"a resolution of its own", printed},
      {"flat white, as a chart's margins", Flat(QSize(1600, 1000), qRgb(255, 255, 255))},
      // Noise does not compress: many blocks of rows and many IDAT chunks.
      {"noise over several chunks", Noise(QSize(3001, 400), 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteOpaquePng(c.image, &buffer));
    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "PNG"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), c.image);
    EXPECT_EQ(read.dotsPerMeterX(), c.image.dotsPerMeterX());
    EXPECT_EQ(read.dotsPerMeterY(), c.image.dotsPerMeterY());
  }
}

TEST(PngFile, ADeviceThatStopsTakingBytesIsAFailure) {
  // About 360 kB of noise: two IDAT chunks. Cut in the signature, the header, the first chunk
  // and the second.
  const QImage image = Noise(QSize(300, 400), 5);
  for (const qint64 limit : {0, 20, 1000, 300000}) {
    SCOPED_TRACE(limit);
    FullAfter device(limit);
    EXPECT_FALSE(WriteOpaquePng(image, &device));
  }
}

}  // namespace
}  // namespace orrimap::gui_test
