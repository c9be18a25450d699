#pragma once
// The container an .xls file is: a Compound File (version 3, 512-byte sectors) holding one
// stream, "Workbook", under the root storage.

#include <QByteArray>

namespace CompoundFile {
inline constexpr int kSectorSize = 512;
// Streams shorter than this would belong in the mini stream; the workbook is padded up to it
// instead, which readers take as trailing bytes after the last EOF record.
inline constexpr int kMiniStreamCutoff = 4096;
// FAT sector numbers the header holds; more go in DIFAT sectors.
inline constexpr int kHeaderDifatEntries = 109;
} // namespace CompoundFile

// The whole file: header, the workbook stream (zero-padded to at least kMiniStreamCutoff bytes,
// which is the size the directory gives it), the directory, the FAT and, for a workbook of more
// than about 7 MB, the DIFAT sectors.
QByteArray BuildCompoundFile(const QByteArray &workbookStream);
