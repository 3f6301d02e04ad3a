#pragma once
// render of several files in one process: each file's picture into the folder -o names.
#include "cli/render_options.h"
#include "map/ui/MapPicture.h"

namespace orrimap::cli {

// The picture as the command line asks for it.
MapPictureOptions PictureOptionsOf(const RenderOptions& options, PictureSize size);

// Draws every file of the batch into the folder -o names, under its name with the extension of
// --format, and returns the exit status. Qt's widgets live on one thread only: the files are
// loaded on the batch's threads; a PNG is its cells drawn into the frame the chart drew once on
// the calling thread (MapPictureFrame), encoded and written on the batch's threads; SVG and PDF
// are drawn by the chart and written on the calling thread. Starts the QApplication when none
// exists.
int RenderEachFile(const RenderOptions& options, PictureSize size);

}  // namespace orrimap::cli
