#include "cli/render/picture_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace orrimap::cli {

namespace {
// The default picture's buffers fit in one step; a larger picture grows the heap again, or
// takes its largest buffers from the system directly above the threshold (malloc's maximum).
constexpr int kHeapStep = 64 << 20;
constexpr int kMmapThreshold = 32 << 20;
constexpr std::uintptr_t kHugePage = 2u << 20;
}  // namespace

void PrepareHeapForPicture() {
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kHeapStep);
  mallopt(M_TOP_PAD, kHeapStep);
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // More than the heap holds free at start: it grows by this and the step. Volatile, so that
  // the pair is not optimised away.
  void* volatile grow = std::malloc(kMmapThreshold / 2);
  std::free(grow);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Whole huge pages only: the start of the heap in use keeps its small pages.
  const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = after & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace orrimap::cli
