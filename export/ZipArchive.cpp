/*
 * Unpacks a ZIP archive held in memory, starting from its end. ReadZipEntries finds the end
 * record, takes the place of the central directory from it, and follows each directory record to
 * its local header and data. Le reads the header fields and Inflate unpacks deflated entries. The
 * first check that fails gives up the whole archive, so a caller never gets a partial map.
 */
#include "ZipArchive.h"

#include <cstdint>
#include <zlib.h>

namespace {

// Record layouts of the format: the signature and the offsets of the fields read here.
namespace Zip {
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kCentralSize = 46;
constexpr qsizetype kLocalSize = 30;
constexpr qsizetype kMaxComment = 0xFFFF;
constexpr std::uint32_t kStored = 0;
constexpr std::uint32_t kDeflated = 8;
constexpr std::uint32_t kEncrypted = 1; // general purpose flag bit 0
} // namespace Zip

// A little-endian field, or nothing past the end.
std::optional<std::uint32_t> Le(const QByteArray &b, qsizetype at, int bytes)
{
    if (at < 0 || at + bytes > b.size())
        return std::nullopt;
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b.at(at + i));
    return v;
}

// The buffer has exactly the stated size and inflate gets one call to finish, so a stream that
// ends early and one that holds more than size bytes both give nothing. Negative window bits
// select raw deflate data, which ZIP stores without a zlib header.
std::optional<QByteArray> Inflate(const char *data, std::uint32_t packed, std::uint32_t size)
{
    QByteArray out(qsizetype(size), '\0');
    z_stream s{};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    s.avail_in = packed;
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = size;
    const int result = inflate(&s, Z_FINISH);
    const bool whole = result == Z_STREAM_END && s.avail_out == 0;
    inflateEnd(&s);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QMap<QString, QByteArray>> ReadZipEntries(const QByteArray &zip)
{
    // The end record is the last thing in the file, before a comment of at most 64 KiB.
    qsizetype end = -1;
    // Starts where an empty comment would put the record and moves towards the front. The comment
    // length must reach exactly to the end of the file, so signature bytes alone do not count.
    for (qsizetype at = zip.size() - Zip::kEndSize; at >= 0 && at >= zip.size() - Zip::kEndSize - Zip::kMaxComment; --at)
        if (Le(zip, at, 4) == Zip::kEndSignature && at + Zip::kEndSize + *Le(zip, at + 20, 2) == zip.size()) {
            end = at;
            break;
        }
    if (end < 0)
        return std::nullopt;
    const std::uint32_t count = *Le(zip, end + 10, 2);
    const std::uint32_t directorySize = *Le(zip, end + 12, 4);
    qsizetype at = *Le(zip, end + 16, 4);
    // The all-ones values mark a ZIP64 archive, which keeps the real figures elsewhere.
    if (count == 0xFFFF || at == 0xFFFFFFFF || at + qsizetype(directorySize) > end)
        return std::nullopt;

    QMap<QString, QByteArray> entries;
    for (std::uint32_t n = 0; n < count; ++n) {
        // Once the fixed part is known to lie before the end record, the fields below can be
        // dereferenced without a test.
        if (Le(zip, at, 4) != Zip::kCentralSignature || at + Zip::kCentralSize > end)
            return std::nullopt;
        const std::uint32_t flags = *Le(zip, at + 8, 2);
        const std::uint32_t method = *Le(zip, at + 10, 2);
        const std::uint32_t crc = *Le(zip, at + 16, 4);
        const std::uint32_t packed = *Le(zip, at + 20, 4);
        const std::uint32_t size = *Le(zip, at + 24, 4);
        const std::uint32_t nameLength = *Le(zip, at + 28, 2);
        const std::uint32_t extra = *Le(zip, at + 30, 2);
        const std::uint32_t comment = *Le(zip, at + 32, 2);
        const qsizetype local = *Le(zip, at + 42, 4);
        if ((flags & Zip::kEncrypted) || packed == 0xFFFFFFFF || size == 0xFFFFFFFF
            || at + Zip::kCentralSize + nameLength > end)
            return std::nullopt;
        const QString name = QString::fromUtf8(zip.mid(at + Zip::kCentralSize, nameLength));

        if (Le(zip, local, 4) != Zip::kLocalSignature)
            return std::nullopt;
        // These lengths can differ from the directory's, so the data is placed by them: a local
        // header at 0 with a 24-byte name and no extra field puts it at 54.
        const auto localName = Le(zip, local + 26, 2);
        const auto localExtra = Le(zip, local + 28, 2);
        if (!localName || !localExtra)
            return std::nullopt;
        const qsizetype data = local + Zip::kLocalSize + *localName + *localExtra;
        if (data + qsizetype(packed) > zip.size())
            return std::nullopt;

        // Stays empty for any other method, and for a stored entry whose two sizes differ.
        std::optional<QByteArray> contents;
        if (method == Zip::kStored && packed == size)
            contents = zip.mid(data, size);
        else if (method == Zip::kDeflated)
            contents = Inflate(zip.constData() + data, packed, size);
        if (!contents)
            return std::nullopt;
        const uLong actual = ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(contents->constData()),
                                     uInt(contents->size()));
        if (actual != crc)
            return std::nullopt;
        // A repeated name replaces the earlier entry.
        entries.insert(name, *contents);
        at += Zip::kCentralSize + nameLength + extra + comment;
    }
    return entries;
}
