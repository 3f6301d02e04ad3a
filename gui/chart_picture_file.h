#pragma once
// Picture files, PNG, SVG or PDF: the one way the viewer (printing to a file), render and the
// batch write them. Each goes through the safe writer (base/safe_file.h): the picture goes to a
// temporary file beside the target, is checked whole, and only then replaces the target.
#include <QImage>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCustomPlot;
class QIODevice;

namespace orrimap {

enum class PictureKind { kPng, kSvg, kPdf };

// The kind a file's name asks for by the extension after the last dot of its last part
// (case-insensitive); none for any other name.
std::optional<PictureKind> PictureKindOf(const std::string& fileName);

// Puts the picture into the temporary file: through `device`, which writes to it, or by its
// name `path`, for a writer that opens the file itself (a printer).
using PictureWrite = std::function<void(QIODevice& device, const std::string& path)>;

// Writes a picture file of `kind` to `fileName` (bytes, written exactly as given). Refused before
// anything is written, as the safe writer refuses: a device, FIFO, socket or folder, or the same
// file as one of `inputs` (OutputRefused). A failure to write (std::system_error with the
// system's reason), or a picture the check finds incomplete (std::runtime_error), leaves an
// existing file as it was and no temporary file. Every message starts "Cannot write "<fileName>"".
void WritePictureFile(const std::string& fileName, PictureKind kind, const std::vector<std::string>& inputs,
                      const PictureWrite& write);

// An opaque image as a PNG file, written as WritePictureFile writes. Needs no widget: any thread.
void SavePngPicture(const QImage& image, const std::string& fileName,
                    const std::vector<std::string>& inputs = {});
// The same for a picture handed over line by line, as WriteOpaquePngLines (gui/png_file.h) takes it.
void SavePngPicture(QSize size, QSize dotsPerMeter, const std::function<const uchar*(int y)>& line,
                    const std::string& fileName, const std::vector<std::string>& inputs = {});

// The chart as a one-page PDF whose page is the picture's size in points (the chart's own size
// when empty), drawn as QCustomPlot::savePdf draws it (vector, non-cosmetic pens).
void WriteChartPdf(QCustomPlot* chart, QIODevice* device, QSize size = {});

// Writes the chart to `fileName`, PNG, SVG or PDF by its extension, as WritePictureFile writes;
// another extension is refused (std::runtime_error) before anything is written.
void SaveChartPicture(QCustomPlot* chart, const std::string& fileName, QSize size,
                      const std::vector<std::string>& inputs = {});
// The same as a picture of `kind`, whatever the name's extension.
void SaveChartPicture(QCustomPlot* chart, const std::string& fileName, PictureKind kind, QSize size,
                      const std::vector<std::string>& inputs = {});

}  // namespace orrimap
