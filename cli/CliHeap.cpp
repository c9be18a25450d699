#include "CliHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// glibc's upper bound for the size of a block taken from the heap.
constexpr int kLargestHeapBlock = 32 << 20;

} // namespace

bool GrowHeapInHugePages(std::size_t bytes)
{
    if (!kHeapTunable || bytes < 2 * kHugePage || bytes >= std::size_t(kLargestHeapBlock))
        return false;
    // Large blocks come from the heap, and freed memory is not handed back.
    if (!mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) || !mallopt(M_TRIM_THRESHOLD, int(2 * bytes)))
        return false;
    // A block of the whole size makes the heap grow by it now. Nothing of the new part is
    // written but the block's own header below it and the heap's end marker above it.
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void *block = std::malloc(bytes);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
    // The huge page holding the end marker, already written, stays in small pages.
    const std::uintptr_t to = (after & ~(kHugePage - 1)) - kHugePage;
    if (!block || start > from || to <= from
        || madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE) != 0) {
        std::free(block);
        return false;
    }
    // The block shrinks to end where the huge pages start: the next blocks are taken from
    // there. It is kept for the program's life; its new pages are never written, so it holds
    // no memory.
    static void *spacer = nullptr;
    spacer = std::realloc(block, std::max<std::size_t>(from - start, 1));
    return spacer == block;
}

#else

bool GrowHeapInHugePages(std::size_t)
{
    return false;
}

#endif
