// SPDX-License-Identifier: MIT
#include "engine/core/large_pages.h"

#include <cstdint>
#include <cstdlib>  // before the test for glibc, which its headers define

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rh {

void heapOnLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr size_t kLarge = size_t{2} << 20;  // the size of a large page on x86-64 and arm64
  constexpr size_t kStep = size_t{16} << 20;  // the heap grows by this much at a time
  // Blocks of up to 32 MB come from the heap (not mappings of their own, faulted in on every use), a
  // free top of the heap is given back only past 64 MB, and each growth sets aside 16 MB.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(kStep));
  // Grow the heap now, so the memory it will hand out exists and can be marked for large pages.
  void* probe = std::malloc(1 << 20);
  if (!probe) return;
  const auto from = (reinterpret_cast<uintptr_t>(probe) + kLarge - 1) & ~(kLarge - 1);
  const auto to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kLarge - 1);
  // Only the heap's own memory: when the heap cannot grow, the C library maps blocks elsewhere.
  const auto at = reinterpret_cast<uintptr_t>(probe);
  if (to > from && at < to && to - at <= 2 * kStep) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(probe);
#endif
}

}  // namespace rh
