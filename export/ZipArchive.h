#pragma once
// Reads a ZIP archive (an .xlsx workbook) back, checking every entry: each one named in the
// central directory must be present whole, unpack to its stated size and match its CRC. The
// export reads its own workbook back this way before it replaces anything, since the library
// that writes it does not report every failed write.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// Name to contents of every entry; nothing when the archive is cut short, damaged, or uses a
// form this reader does not take (encryption, ZIP64, methods other than stored and deflated).
std::optional<QMap<QString, QByteArray>> ReadZipEntries(const QByteArray &zip);
