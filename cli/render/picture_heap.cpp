/*
 * Hands the renderer's heap preparation over to the platform layer.
 */
#include "cli/render/picture_heap.h"

#include "base/platform.h"

namespace orrimap::cli {

void PrepareHeapForPicture() { platform::PrepareHeapForLargeBuffers(); }

}  // namespace orrimap::cli
