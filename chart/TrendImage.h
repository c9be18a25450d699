#pragma once
// The chart's off-screen image. A screen-sized image is megabytes of fresh
// memory, and the first write to each 4 KB page of it costs a page fault: at
// 1920 x 1080 two thousand of them, a good part of a one-shot plot's time (about
// 23 ms of first writes, against 6 ms in 2 MB pages, measured here). Where the
// system offers transparent huge pages, large images ask for them.

#include <QImage>
#include <QSize>

// A 32-bit RGB image of the given size, its pixels not yet set.
QImage NewTrendImage(QSize size);
