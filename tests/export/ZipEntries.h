#pragma once
// Reads the files of a ZIP archive (an .xlsx workbook) back for tests, with the export's own
// checked reader.

#include "ZipArchive.h"

// Name to contents of every entry; empty when the archive cannot be read.
inline QMap<QString, QByteArray> ZipEntries(const QByteArray &zip) { return ReadZipEntries(zip).value_or(QMap<QString, QByteArray>()); }
