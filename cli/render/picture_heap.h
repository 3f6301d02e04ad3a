#pragma once
// The heap of the picture renderer, made ready before anything large is allocated.
namespace orrimap::cli {

// A picture takes a few tens of megabytes of buffers (the chart's image, the map's raster, the
// rows of cells), each written once right after it is allocated. Page by page, the first
// touches cost more than the drawing: every allocation stays on the heap, which grows in one
// step, keeps what is freed for the next buffer, and asks the system for huge pages.
// Changes nothing but speed; where the system refuses, small pages serve as before.
void PrepareHeapForPicture();

}  // namespace orrimap::cli
