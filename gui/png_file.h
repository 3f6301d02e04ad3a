#pragma once
// Opaque pictures as PNG files, written fast with libpng. A chart picture is large flat areas and
// a few busy ones: every row is stored with the "Sub" filter (each byte less the same byte of the
// pixel to its left) and compressed as runs. Qt's writer tries all five filters on every row,
// which costs more than the compression itself: for the default 1600 x 1000 map it took about
// 45 ms (64 kB) at its default level and 33 ms (94 kB) at its fastest; one filter and run-length
// compression take about 9 ms here (89 kB).
#include <QImage>
#include <functional>

class QIODevice;

namespace orrimap {

// Writes the image as an 8-bit RGB PNG (alpha, if any, is dropped) with its resolution.
// Returns false when the device refuses the bytes; what was written by then stays there.
bool WriteOpaquePng(const QImage& image, QIODevice* device);

// The same for a picture handed over line by line: `line(y)` gives line y (0..height - 1, in
// order) as `size.width()` pixels laid out as in a QImage::Format_RGB32 image, valid until the
// next call. `dotsPerMeter` as QImage keeps it (none written when not above 0).
bool WriteOpaquePngLines(QSize size, QSize dotsPerMeter, const std::function<const uchar*(int y)>& line,
                         QIODevice* device);

}  // namespace orrimap
