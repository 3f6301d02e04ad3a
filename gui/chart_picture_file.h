#pragma once
// A chart as a picture file, PNG, SVG or PDF, written through the safe writer
// (base/safe_file.h): the picture goes to a temporary file beside the target, is checked whole,
// and only then replaces the target.
#include <QSize>
#include <string>
#include <vector>

class QCustomPlot;
class QIODevice;

namespace orrimap {

// The chart as a one-page PDF whose page is the picture's size in points (the chart's own size
// when empty), drawn as QCustomPlot::savePdf draws it (vector, non-cosmetic pens).
void WriteChartPdf(QCustomPlot* chart, QIODevice* device, QSize size = {});

// Writes the chart to `fileName` (bytes, written exactly as given), PNG, SVG or PDF by its
// extension (case-insensitive). Refused before anything is written, as the safe writer refuses:
// a device, FIFO, socket or folder, or the same file as one of `inputs` (OutputRefused). A
// failure to write (std::system_error with the system's reason), a picture the check finds
// incomplete, or another extension (std::runtime_error) leaves an existing file as it was and
// no temporary file. Every message starts "Cannot write "<fileName>"".
void SaveChartPicture(QCustomPlot* chart, const std::string& fileName, QSize size,
                      const std::vector<std::string>& inputs = {});

// Throws std::runtime_error ("Cannot write "<name>": the PDF written is incomplete") unless the
// file behind `fd` ends as a whole picture of its kind ("png", "svg" or "pdf") ends.
void CheckPictureIsWhole(int fd, const std::string& kind, const std::string& name);

}  // namespace orrimap
