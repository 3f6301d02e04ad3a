#include "cli/render/picture_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace orrimap::cli {

namespace {
// More than the default picture's buffers take (about 25 MB), and below malloc's largest
// threshold for taking a block from the system directly, so that it comes from the heap.
constexpr std::size_t kArenaBytes = 30u << 20;
constexpr int kMmapThreshold = 32 << 20;
constexpr int kTrimThreshold = 64 << 20;
constexpr std::uintptr_t kHugePage = 2u << 20;

// Kept for good and never written: it takes address space only.
void* heldBelowHugePages = nullptr;
}  // namespace

void PrepareHeapForPicture() {
  // Blocks up to the threshold come from the heap, and what is freed stays there for the next.
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  // The heap grows by the arena in one step: the block is carved from its top, and malloc
  // writes only next to the block's two ends. Volatile, so that the pair is not optimised away.
  char* volatile arena = static_cast<char*>(std::malloc(kArenaBytes));
  if (arena == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(arena);
  // Huge pages where nothing has been written yet: a 2 MB range with a page written before the
  // advice keeps small pages, one fault each.
  const std::uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = (start + kArenaBytes) & ~(kHugePage - 1);
  std::free(arena);
  if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return;
  // The heap's free top starts 16 bytes (one block header) below `start`: a block reaching up
  // to `from` puts the next buffers on huge pages. Should malloc place it elsewhere, only the
  // first buffers take small pages.
  heldBelowHugePages = std::malloc(from - start + 8);
}

}  // namespace orrimap::cli
