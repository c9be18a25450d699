#include "CompoundFile.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <string>

using namespace CompoundFile;

namespace {

constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr quint32 kEntriesPerSector = kSectorSize / 4;              // 128 sector numbers
constexpr quint32 kDifatEntriesPerSector = kEntriesPerSector - 1;    // the last one chains on
constexpr int kDirEntrySize = 128;

quint32 CeilDiv(quint64 a, quint64 b) { return static_cast<quint32>((a + b - 1) / b); }

void Put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void Put32(char *at, quint32 v) { qToLittleEndian(v, at); }
void Put64(char *at, quint64 v) { qToLittleEndian(v, at); }

// Directory entry, 128 bytes:
//   0   name, UTF-16LE with its terminating 0, at most 32 units
//   64  u16 name length in bytes including the terminator
//   66  u8  object type (1 storage, 2 stream, 5 root storage)
//   67  u8  colour in the red-black tree (1 black; a tree of black nodes is valid)
//   68  u32 left sibling, 72 u32 right sibling, 76 u32 child (0xFFFFFFFF none)
//   80  16-byte CLSID, 96 u32 state bits, 100 u64 creation time, 108 u64 modified time (all 0)
//   116 u32 first sector, 120 u64 stream size
void PutDirEntry(char *at, const char16_t *name, quint8 type, quint32 child, quint32 start, quint64 size)
{
    const qsizetype units = std::char_traits<char16_t>::length(name);
    for (qsizetype i = 0; i < units; ++i)
        Put16(at + 2 * i, static_cast<quint16>(name[i]));
    Put16(at + 64, static_cast<quint16>(2 * (units + 1)));
    at[66] = static_cast<char>(type);
    at[67] = 1;
    Put32(at + 68, kNoStream);
    Put32(at + 72, kNoStream);
    Put32(at + 76, child);
    Put32(at + 116, start);
    Put64(at + 120, size);
}

// An unused entry is all zeros but for its three links.
void PutFreeDirEntry(char *at)
{
    Put32(at + 68, kNoStream);
    Put32(at + 72, kNoStream);
    Put32(at + 76, kNoStream);
}

} // namespace

QByteArray BuildCompoundFile(const QByteArray &workbookStream)
{
    const quint64 streamSize = std::max<quint64>(workbookStream.size(), kMiniStreamCutoff);
    const quint32 streamSectors = CeilDiv(streamSize, kSectorSize);
    const quint32 dirSectors = 1; // root + Workbook + 2 free entries

    // The FAT maps every sector, its own included, and past 109 FAT sectors the DIFAT sectors
    // that list them need mapping too: grow both until they cover the whole file.
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    for (;;) {
        const quint64 total = quint64(streamSectors) + dirSectors + fatSectors + difatSectors;
        const quint32 needFat = CeilDiv(total, kEntriesPerSector);
        const quint32 needDifat = needFat > kHeaderDifatEntries
                                      ? CeilDiv(needFat - kHeaderDifatEntries, kDifatEntriesPerSector)
                                      : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }

    // Sectors in file order: the stream, the directory, the FAT, the DIFAT.
    const quint32 dirStart = streamSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difatStart = fatStart + fatSectors;
    const quint32 totalSectors = difatStart + difatSectors;

    QByteArray file(qsizetype(1 + totalSectors) * kSectorSize, '\0');
    char *const base = file.data();
    auto sector = [base](quint32 n) { return base + qsizetype(n + 1) * kSectorSize; };

    // Header, 512 bytes:
    //   0   signature D0 CF 11 E0 A1 B1 1A E1, 8 16-byte CLSID (0)
    //   24  u16 minor version 0x003E, 26 u16 major version 3, 28 u16 byte order 0xFFFE
    //   30  u16 sector shift 9 (512), 32 u16 mini sector shift 6 (64), 34 6 reserved bytes
    //   40  u32 directory sectors (0 in version 3), 44 u32 FAT sectors, 48 u32 first directory
    //       sector, 52 u32 transaction signature (0), 56 u32 mini stream cutoff (4096)
    //   60  u32 first mini FAT sector, 64 u32 mini FAT sectors, 68 u32 first DIFAT sector,
    //   72  u32 DIFAT sectors, 76 the first 109 FAT sector numbers
    static constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(base, kSignature, sizeof kSignature);
    Put16(base + 24, 0x003E);
    Put16(base + 26, 3);
    Put16(base + 28, 0xFFFE);
    Put16(base + 30, 9);
    Put16(base + 32, 6);
    Put32(base + 44, fatSectors);
    Put32(base + 48, dirStart);
    Put32(base + 56, kMiniStreamCutoff);
    Put32(base + 60, kEndOfChain);
    Put32(base + 64, 0);
    Put32(base + 68, difatSectors ? difatStart : kEndOfChain);
    Put32(base + 72, difatSectors);
    for (quint32 i = 0; i < quint32(kHeaderDifatEntries); ++i)
        Put32(base + 76 + 4 * i, i < fatSectors ? fatStart + i : kFreeSector);

    std::memcpy(sector(0), workbookStream.constData(), size_t(workbookStream.size()));

    char *const dir = sector(dirStart);
    PutDirEntry(dir, u"Root Entry", 5, 1, kEndOfChain, 0);
    PutDirEntry(dir + kDirEntrySize, u"Workbook", 2, kNoStream, 0, streamSize);
    for (int i = 2; i < kSectorSize / kDirEntrySize; ++i)
        PutFreeDirEntry(dir + i * kDirEntrySize);

    // FAT: each entry holds the next sector of its chain; the FAT sectors are contiguous, so
    // entry n sits at byte 4n from the first one.
    char *const fat = sector(fatStart);
    auto setFat = [fat](quint32 n, quint32 next) { Put32(fat + 4 * qsizetype(n), next); };
    for (quint32 n = 0; n < streamSectors; ++n)
        setFat(n, n + 1 == streamSectors ? kEndOfChain : n + 1);
    setFat(dirStart, kEndOfChain);
    for (quint32 n = fatStart; n < difatStart; ++n)
        setFat(n, kFatSector);
    for (quint32 n = difatStart; n < totalSectors; ++n)
        setFat(n, kDifatSector);
    for (quint32 n = totalSectors; n < fatSectors * kEntriesPerSector; ++n)
        setFat(n, kFreeSector);

    // DIFAT sector: 127 FAT sector numbers past the header's 109, then the next DIFAT sector.
    for (quint32 d = 0; d < difatSectors; ++d) {
        char *const at = sector(difatStart + d);
        for (quint32 i = 0; i < kDifatEntriesPerSector; ++i) {
            const quint32 fatIndex = kHeaderDifatEntries + d * kDifatEntriesPerSector + i;
            Put32(at + 4 * i, fatIndex < fatSectors ? fatStart + fatIndex : kFreeSector);
        }
        Put32(at + 4 * kDifatEntriesPerSector, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
    }
    return file;
}
