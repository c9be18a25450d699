#pragma once
// The heap of a drawing command. A plot fills megabytes of fresh memory (the readings and their
// copies, the chart's arrays, the fonts, the picture), and the first write to every 4 KB page of
// it costs a page fault: on a virtual machine tens of microseconds each, and a plot of a full
// memory took two thousand of them. Called once at the start, before anything large is
// allocated: the heap grows in one step by `bytes`, that part in 2 MB pages where the system
// offers transparent huge pages (advice only), blocks up to 32 MB come from it rather than from
// mappings of their own, and what is freed stays for the next block.

#include <cstddef>

// Whether the heap can be tuned here: glibc's own allocator on Linux (not a sanitizer's).
#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
inline constexpr bool kHeapTunable = true;
#else
inline constexpr bool kHeapTunable = false;
#endif

// True when the heap grew and its new part was advised to use huge pages. False (and nothing
// changed but the allocator's thresholds) where the C library or the system has no such means.
bool GrowHeapInHugePages(std::size_t bytes);
