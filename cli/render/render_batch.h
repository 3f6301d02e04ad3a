#pragma once
// render of several files in one process: each file's picture into the folder -o names.
#include "cli/file_command.h"
#include "cli/render_options.h"
#include "map/ui/MapPicture.h"

namespace orrimap::cli {

// The picture as the command line asks for it.
MapPictureOptions PictureOptionsOf(const RenderOptions& options, PictureSize size);

// render as a command on files (RunFileCommand): several files' pictures go into the folder -o
// names, each under its name with the extension of --format. Qt's widgets live on one thread
// only: the files are loaded on the batch's threads; a PNG is its cells drawn into the frame the
// chart drew once on the calling thread (MapPictureFrame), encoded and written on the batch's
// threads; SVG and PDF are drawn by the chart and written on the calling thread. The batch
// starts the QApplication when none exists. `options` must outlive the command.
FileCommand RenderFilesCommand(const RenderOptions& options, PictureSize size);

}  // namespace orrimap::cli
