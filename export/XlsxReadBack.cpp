#include "XlsxReadBack.h"

#include <QFile>
#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// minizip's file calls over QFile, which opens any name the user's system takes (Unicode names
// on Windows too, where minizip's own calls take the ANSI code page).
voidpf OpenFile(voidpf, const void *name, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    auto file = std::make_unique<QFile>(*static_cast<const QString *>(name));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file.release();
}

uLong ReadFile(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 read = static_cast<QFile *>(stream)->read(static_cast<char *>(buffer), qint64(size));
    return read < 0 ? 0 : uLong(read);
}

uLong WriteFile(voidpf, voidpf, const void *, uLong) { return 0; }

ZPOS64_T TellFile(voidpf, voidpf stream) { return ZPOS64_T(static_cast<QFile *>(stream)->pos()); }

long SeekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QFile *file = static_cast<QFile *>(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = file->pos(); break;
    case ZLIB_FILEFUNC_SEEK_END: base = file->size(); break;
    default: return -1;
    }
    // minizip seeks forward only, to places it read in the directory: past the end is no place.
    const qint64 to = base + qint64(offset);
    return offset <= ZPOS64_T(file->size()) && to <= file->size() && file->seek(to) ? 0 : -1;
}

int CloseFile(voidpf, voidpf stream)
{
    delete static_cast<QFile *>(stream);
    return 0;
}

int FileError(voidpf, voidpf stream) { return static_cast<QFile *>(stream)->error() == QFileDevice::NoError ? 0 : 1; }

struct ArchiveCloser {
    void operator()(unzFile archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<std::remove_pointer_t<unzFile>, ArchiveCloser>;

// The worksheet a name stands for, numbered from 0; nothing for any other entry.
std::optional<std::size_t> SheetOf(const char *name)
{
    static constexpr char kPrefix[] = "xl/worksheets/sheet";
    const QByteArray n(name);
    if (!n.startsWith(kPrefix) || !n.endsWith(".xml"))
        return std::nullopt;
    bool ok = false;
    const int number = n.mid(sizeof kPrefix - 1, n.size() - qsizetype(sizeof kPrefix - 1) - 4).toInt(&ok);
    if (!ok || number < 1)
        return std::nullopt;
    return std::size_t(number - 1);
}

// Counts a worksheet's rows as its XML comes in; whether the sheet was whole, well-formed XML.
// Expat checks what an XML reader must (every tag closed, names, attributes, entities) at the
// speed the sheet unpacks; Qt's stream reader took longer than the library writing the sheet.
class SheetRowCounter
{
public:
    SheetRowCounter() : m_parser(XML_ParserCreate("UTF-8"))
    {
        if (m_parser == nullptr)
            return;
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &SheetRowCounter::Start, &SheetRowCounter::End);
    }
    ~SheetRowCounter()
    {
        if (m_parser != nullptr)
            XML_ParserFree(m_parser);
    }
    SheetRowCounter(const SheetRowCounter &) = delete;
    SheetRowCounter &operator=(const SheetRowCounter &) = delete;

    void Add(const char *data, int size)
    {
        if (m_parser != nullptr && m_wellFormed)
            m_wellFormed = XML_Parse(m_parser, data, size, XML_FALSE) == XML_STATUS_OK;
    }
    // The rows, or nothing when the XML was cut short or is not well-formed.
    std::optional<std::int64_t> Rows()
    {
        if (m_parser == nullptr || !m_wellFormed || XML_Parse(m_parser, nullptr, 0, XML_TRUE) != XML_STATUS_OK || !m_ended)
            return std::nullopt;
        return m_rows;
    }

private:
    static void Start(void *self, const XML_Char *name, const XML_Char **)
    {
        if (std::strcmp(name, "row") == 0)
            ++static_cast<SheetRowCounter *>(self)->m_rows;
    }
    static void End(void *self, const XML_Char *name)
    {
        if (std::strcmp(name, "worksheet") == 0)
            static_cast<SheetRowCounter *>(self)->m_ended = true;
    }

    XML_Parser m_parser;
    bool m_wellFormed = true;
    std::int64_t m_rows = 0;
    bool m_ended = false;
};

// Unpacks the current entry to its end, handing what comes to sheet when given; whether it was
// whole: its stated size, and its CRC (which minizip checks once everything was read).
bool ReadEntry(unzFile archive, const unz_file_info64 &info, SheetRowCounter *sheet)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    constexpr int kChunk = 1 << 16;
    static thread_local char buffer[kChunk];
    ZPOS64_T total = 0;
    int read = 0;
    while ((read = unzReadCurrentFile(archive, buffer, kChunk)) > 0) {
        total += ZPOS64_T(read);
        if (total > info.uncompressed_size)
            break;
        if (sheet != nullptr)
            sheet->Add(buffer, read);
    }
    const int closed = unzCloseCurrentFile(archive);
    return read == 0 && closed == UNZ_OK && total == info.uncompressed_size;
}

// Whether the archive ends where its end record says: minizip finds that record by its
// signature and takes one cut short (the last bytes lost) as whole.
bool EndsAtItsEndRecord(const QString &fileName, unzFile archive)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK)
        return false;
    constexpr qint64 kEndRecord = 22; // up to its comment's length, the record's last field
    QFile file(fileName);
    const qint64 at = file.size() - kEndRecord - qint64(global.size_comment);
    if (!file.open(QIODevice::ReadOnly) || at < 0 || !file.seek(at))
        return false;
    const QByteArray record = file.read(kEndRecord);
    const auto u16 = [&record](int i) { return quint8(record[i]) | quint8(record[i + 1]) << 8; };
    return record.size() == kEndRecord && record.startsWith("PK\x05\x06") && uLong(u16(20)) == global.size_comment;
}

} // namespace

bool XlsxSheetsComplete(const QString &fileName, const std::vector<std::int64_t> &sheetRows)
{
    zlib_filefunc64_def calls{OpenFile, ReadFile, WriteFile, TellFile, SeekFile, CloseFile, FileError, nullptr};
    Archive archive(unzOpen2_64(&fileName, &calls));
    if (!archive || !EndsAtItsEndRecord(fileName, archive.get()))
        return false;
    std::vector<bool> seen(sheetRows.size(), false);
    for (int at = unzGoToFirstFile(archive.get()); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(archive.get())) {
        if (at != UNZ_OK)
            return false;
        unz_file_info64 info{};
        char name[256] = {};
        if (unzGetCurrentFileInfo64(archive.get(), &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || (info.flag & 1) != 0) // encrypted: no workbook the export writes
            return false;
        const std::optional<std::size_t> sheet = SheetOf(name);
        if (!sheet) {
            if (!ReadEntry(archive.get(), info, nullptr))
                return false;
            continue;
        }
        if (*sheet >= sheetRows.size() || seen[*sheet])
            return false;
        SheetRowCounter rows;
        if (!ReadEntry(archive.get(), info, &rows) || rows.Rows() != sheetRows[*sheet])
            return false;
        seen[*sheet] = true;
    }
    return std::find(seen.begin(), seen.end(), false) == seen.end();
}
