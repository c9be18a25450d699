#pragma once
// Reads the files of a ZIP archive (an .xlsx workbook) back for tests: the central directory,
// then each entry stored or deflated.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <zlib.h>

inline std::uint32_t ZipLe(const QByteArray &b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b.at(at + i));
    return v;
}

// Name to contents of every entry; empty when the archive cannot be read.
inline QMap<QString, QByteArray> ZipEntries(const QByteArray &zip)
{
    QMap<QString, QByteArray> entries;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return entries;
    const std::uint32_t count = ZipLe(zip, end + 10, 2);
    qsizetype at = ZipLe(zip, end + 16, 4);
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint32_t method = ZipLe(zip, at + 10, 2);
        const std::uint32_t packed = ZipLe(zip, at + 20, 4);
        const std::uint32_t size = ZipLe(zip, at + 24, 4);
        const std::uint32_t nameLength = ZipLe(zip, at + 28, 2);
        const std::uint32_t extra = ZipLe(zip, at + 30, 2);
        const std::uint32_t comment = ZipLe(zip, at + 32, 2);
        const std::uint32_t local = ZipLe(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        const qsizetype data = local + 30 + ZipLe(zip, local + 26, 2) + ZipLe(zip, local + 28, 2);
        QByteArray contents(qsizetype(size), '\0');
        if (method == 0) {
            contents = zip.mid(data, size);
        } else {
            z_stream s{};
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + data));
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef *>(contents.data());
            s.avail_out = size;
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
        }
        entries.insert(name, contents);
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}
