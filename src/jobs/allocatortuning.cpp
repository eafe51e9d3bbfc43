#include "jobs/allocatortuning.h"

#include <malloc.h>

void tuneAllocatorForImages() {
    constexpr int kMapAbove = 64 << 20;    // buffers below this come from the reusable heap
    constexpr int kTrimAbove = 256 << 20;  // free memory at the heap's end kept up to this
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}
