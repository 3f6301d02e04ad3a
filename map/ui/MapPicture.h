#pragma once
// The map of a loaded data set as a picture file, drawn exactly as the viewer draws it after
// Load/Disp (the same chart, map and colour bar), at a size of its own and without a window.
#include <QSize>
#include <QString>
#include <cstdint>

namespace orrimap {

class SpectrumDataSet;

struct MapPictureOptions {
  std::uint32_t colorSet = 8;
  bool forceMinTo0 = true;
  QSize size{1600, 1000};
};

// Writes PNG, SVG or PDF by the file's extension. The data set's LogScale chooses the scaling.
// Throws std::runtime_error when the file cannot be written. Needs a QApplication.
void RenderMapPicture(const SpectrumDataSet& ds, const MapPictureOptions& options, const QString& fileName);

}  // namespace orrimap
