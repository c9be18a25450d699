#include "TrendImage.h"

#include <cstddef>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGB32;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr std::size_t kHugePage = std::size_t(2) << 20;

void FreePixels(void* pixels) { std::free(pixels); }
#endif

} // namespace

QImage NewTrendImage(QSize size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size.width() > 0 && size.height() > 0) {
        const qsizetype stride = qsizetype(size.width()) * qsizetype(sizeof(QRgb));
        const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
        // Images smaller than a huge page keep the usual allocation.
        if (bytes >= kHugePage) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            if (void* pixels = std::aligned_alloc(kHugePage, rounded)) {
                // Advice only: where it is refused, the pages are the usual ones.
                madvise(pixels, rounded, MADV_HUGEPAGE);
                return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), stride, kFormat,
                              FreePixels, pixels);
            }
        }
    }
#endif
    return QImage(size, kFormat);
}
