#include "TrendPng.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <new>

namespace {

// zlib's input buffer, and so the size of each IDAT chunk: a 1920 x 1080 plot
// compresses to a few of them.
constexpr std::size_t kChunkBytes = std::size_t(1) << 16;
// zlib's hash table: 4096 entries (memory level 5) instead of its usual 32768
// stay in the processor's nearest caches. zlib took a quarter less time on a
// full plot, for a file no larger.
constexpr int kMemoryLevel = 5;

void Append(png_structp png, png_bytep data, std::size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (const std::bad_alloc&) {
        failed = true; // an exception must not unwind through libpng
    }
    if (failed)
        png_error(png, "out of memory");
}

// libpng's own handlers print to standard error; the caller reports the failure.
[[noreturn]] void Raise(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// The encoding proper. libpng leaves through longjmp on an error, so nothing
// here has a destructor to miss.
bool WriteImage(png_structp png, png_infop info, const QImage& image, QByteArray* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, &Append, nullptr);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_mem_level(png, kMemoryLevel);
    png_set_compression_buffer_size(png, kChunkBytes);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(std::max(image.dotsPerMeterX(), 0)),
                     png_uint_32(std::max(image.dotsPerMeterY(), 0)), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // The rows go in as the image holds them, 32-bit 0xffRRGGBB words: libpng
    // drops the unused byte and puts red first.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool EncodeTrendPng(const QImage& image, QByteArray& png)
{
    png.clear();
    if (image.isNull() || image.hasAlphaChannel())
        return false;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Raise, &Ignore);
    if (!writer)
        return false;
    png_infop info = png_create_info_struct(writer);
    const bool written = info && WriteImage(writer, info, rgb, &png);
    png_destroy_write_struct(&writer, &info);
    if (!written)
        png.clear();
    return written;
}
