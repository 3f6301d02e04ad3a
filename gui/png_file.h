#pragma once
// Opaque pictures as PNG files, written fast. A chart picture is large flat areas and a few busy
// ones: every row is stored with the "Sub" filter (each byte less the same byte of the pixel to
// its left) and compressed as runs. Qt's writer tries all five filters on every row, which
// costs more than the compression itself. The default 1600 x 1000 map: 89 kB in about 9 ms
// here, where Qt's writer takes about 45 ms for 64 kB at its default level and 33 ms for 94 kB
// at its fastest.
#include <QImage>

class QIODevice;

namespace orrimap {

// Writes the image as an 8-bit RGB PNG (alpha, if any, is dropped) with its resolution.
// Returns false when the device refuses the bytes; what was written by then stays there.
bool WriteOpaquePng(const QImage& image, QIODevice* device);

}  // namespace orrimap
