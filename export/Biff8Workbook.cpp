#include "Biff8Workbook.h"

#include "CompoundFile.h"
#include "ExportFile.h"
#include "SafeFileWriter.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <iterator>
#include <vector>

using namespace Biff8;

namespace {

// A record is u16 type, u16 data length, then at most kMaxRecordData bytes of data; a longer
// SST goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;

enum RecordType : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kDateMode = 0x0022,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kNumber = 0x0203,
    kLabelSst = 0x00FD,
};

// XFs 0-14 and 16-20 are the style XFs a workbook starts with; 15 is the default cell format,
// the one every cell here uses.
constexpr quint16 kCellXf = 15;
constexpr int kXfCount = 21;
// Font indices skip 4 (readers number the fifth FONT record 5); with four fonts an index is
// simply the record's position.
constexpr int kFontCount = 4;

class Stream
{
public:
    explicit Stream(qsizetype reserve = 0) { m_bytes.reserve(reserve); }

    void Begin(quint16 type)
    {
        m_record = m_bytes.size();
        U16(type);
        U16(0);
    }
    void End()
    {
        const qsizetype length = m_bytes.size() - m_record - 4;
        Q_ASSERT(length <= kMaxRecordData);
        qToLittleEndian(static_cast<quint16>(length), m_bytes.data() + m_record + 2);
    }
    // Data bytes in the open record so far.
    int Used() const { return int(m_bytes.size() - m_record - 4); }
    // Where the open record's header starts.
    qsizetype RecordStart() const { return m_record; }

    void U8(quint8 v) { m_bytes.append(static_cast<char>(v)); }
    void U16(quint16 v) { Put(v); }
    void U32(quint32 v) { Put(v); }

    // Characters of a string: one byte each when compressed (all of them below 0x100), else
    // UTF-16LE.
    void Chars(const QChar *chars, qsizetype count, bool wide)
    {
        char *out = Grow(count * (wide ? 2 : 1));
        if (wide) {
            qToLittleEndian<quint16>(chars, count, out);
        } else {
            for (qsizetype i = 0; i < count; ++i)
                out[i] = static_cast<char>(chars[i].unicode());
        }
    }
    void Append(const QByteArray &bytes) { m_bytes.append(bytes); }
    void Append(const char *bytes, qsizetype count) { m_bytes.append(bytes, count); }

    qsizetype Size() const { return m_bytes.size(); }
    void Patch32(qsizetype at, quint32 v) { qToLittleEndian(v, m_bytes.data() + at); }
    QByteArray Take() { return std::move(m_bytes); }

private:
    // Room for count more bytes at the end, growing the buffer geometrically.
    char *Grow(qsizetype count)
    {
        const qsizetype at = m_bytes.size();
        if (m_bytes.capacity() < at + count)
            m_bytes.reserve(std::max(at + count, 2 * m_bytes.capacity()));
        m_bytes.resize(at + count);
        return m_bytes.data() + at;
    }

    template <typename T> void Put(T v)
    {
        char le[sizeof(T)];
        qToLittleEndian(v, le);
        m_bytes.append(le, sizeof(T));
    }

    QByteArray m_bytes;
    qsizetype m_record = 0;
};

bool IsWide(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

// ShortXLUnicodeString (sheet and font names): u8 character count, u8 flags (bit 0: UTF-16),
// the characters.
void PutShortString(Stream &out, const QString &text)
{
    const bool wide = IsWide(text);
    out.U8(static_cast<quint8>(text.size()));
    out.U8(wide ? 1 : 0);
    out.Chars(text.constData(), text.size(), wide);
}

// Every distinct text once, in order of first use; cells refer to it by index. The texts are
// views into the tables, which outlive the build. Looked up in an open-addressing table of
// (hash << 32 | index + 1), 0 marking a free slot, rather than a node-based map: a full memory
// has 32512 distinct times, and a node each made the lookup most of the build's time.
class StringTable
{
public:
    quint32 Add(QStringView text)
    {
        ++m_uses;
        if (2 * (m_strings.size() + 1) > m_slots.size())
            Rehash(std::max<size_t>(64, 2 * m_slots.size()));
        const quint32 hash = Hash(text);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const quint64 slot = m_slots[i];
            if (slot == 0) {
                m_strings.push_back(text);
                m_slots[i] = quint64(hash) << 32 | m_strings.size();
                return quint32(m_strings.size() - 1);
            }
            const quint32 index = quint32(slot) - 1;
            if (quint32(slot >> 32) == hash && m_strings[index] == text)
                return index;
        }
    }

    // SST: u32 cell references, u32 distinct strings, then each string as
    // XLUnicodeRichExtendedString: u16 character count, u8 flags (bit 0: UTF-16), the
    // characters. A string whose count and flags do not fit with its first character starts a
    // CONTINUE record; one cut inside its characters goes on in a CONTINUE that starts with the
    // flags byte again. EXTSST then gives, for every dsst-th string, its stream position
    // (u32) and its offset from the start of its record's header (u16, u16 unused).
    void Write(Stream &out) const
    {
        const quint32 count = quint32(m_strings.size());
        const quint16 perBucket = static_cast<quint16>(std::max<quint32>(8, (count + 127) / 128));
        struct Bucket { quint32 position; quint16 offset; };
        std::vector<Bucket> buckets;

        out.Begin(kSst);
        out.U32(m_uses);
        out.U32(count);
        auto next = [&out] {
            out.End();
            out.Begin(kContinue);
        };
        for (quint32 i = 0; i < count; ++i) {
            const QStringView text = m_strings[i];
            const bool wide = IsWide(text);
            const int charSize = wide ? 2 : 1;
            const qsizetype length = text.size();
            if (out.Used() + 3 + (length ? charSize : 0) > kMaxRecordData)
                next();
            if (i % perBucket == 0)
                buckets.push_back({quint32(out.Size()), quint16(out.Size() - out.RecordStart())});
            out.U16(static_cast<quint16>(length));
            out.U8(wide ? 1 : 0);
            for (qsizetype done = 0; done < length;) {
                const qsizetype room = (kMaxRecordData - out.Used()) / charSize;
                if (room == 0) {
                    next();
                    out.U8(wide ? 1 : 0);
                    continue;
                }
                const qsizetype take = std::min(room, length - done);
                out.Chars(text.constData() + done, take, wide);
                done += take;
            }
        }
        out.End();

        out.Begin(kExtSst);
        out.U16(perBucket);
        for (const Bucket &b : buckets) {
            out.U32(b.position);
            out.U16(b.offset);
            out.U16(0);
        }
        out.End();
    }

private:
    static quint32 Hash(QStringView text)
    {
        quint32 h = 0x811C9DC5u; // FNV-1a over UTF-16 units
        for (QChar c : text)
            h = (h ^ c.unicode()) * 0x01000193u;
        return h;
    }

    void Rehash(size_t size)
    {
        std::vector<quint64> slots(size, 0);
        const size_t mask = size - 1;
        for (quint64 slot : m_slots) {
            if (slot == 0)
                continue;
            size_t i = size_t(slot >> 32) & mask;
            while (slots[i] != 0)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
        m_slots = std::move(slots);
    }

    std::vector<quint64> m_slots;
    std::vector<QStringView> m_strings;
    quint32 m_uses = 0;
};

// BOF: u16 version 0x0600 (BIFF8), u16 substream type (0x0005 globals, 0x0010 worksheet),
// u16 build, u16 year, u32 file history flags, u32 lowest version that can read it (6).
void PutBof(Stream &out, quint16 substream)
{
    out.Begin(kBof);
    out.U16(0x0600);
    out.U16(substream);
    out.U16(0x0DBB);
    out.U16(1996);
    out.U32(0);
    out.U32(6);
    out.End();
}

void PutEof(Stream &out)
{
    out.Begin(kEof);
    out.End();
}

// Display width of a cell text in characters, wide scripts counting two.
int TextWidth(const QString &text)
{
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

struct SheetText
{
    QString name;
    bool firstSheet = false;
    int textColumn = -1; // -1: every cell is text
};

// One worksheet substream: BOF, a COLINFO per used column, DIMENSIONS, the cells row by row,
// WINDOW2, EOF. False when a number cell is not a number or the table does not fit.
bool WriteSheet(Stream &out, const ExportTable &table, const SheetText &sheet, StringTable &strings)
{
    if (table.rows.size() + 1 > size_t(kMaxRows))
        return false;
    std::vector<int> widths;
    auto measure = [&widths](const QStringList &row) {
        if (row.size() > kMaxColumns)
            return false;
        if (widths.size() < size_t(row.size()))
            widths.resize(size_t(row.size()), 0);
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row[c].size() > kMaxCellChars)
                return false;
            widths[size_t(c)] = std::max(widths[size_t(c)], TextWidth(row[c]));
        }
        return true;
    };
    if (!measure(table.titles))
        return false;
    for (const QStringList &row : table.rows) {
        if (!measure(row))
            return false;
    }
    const auto columns = static_cast<quint16>(widths.size());
    const quint32 rows = columns ? quint32(table.rows.size() + 1) : 0;

    PutBof(out, 0x0010);

    // COLINFO: u16 first column, u16 last column, u16 width in 1/256 of a character, u16 XF,
    // u16 options, u16 unused. Wide enough for the longest text, so times are not cut off.
    for (quint16 c = 0; c < columns; ++c) {
        const int chars = std::clamp(widths[c] + 2, 9, 80);
        out.Begin(kColInfo);
        out.U16(c);
        out.U16(c);
        out.U16(static_cast<quint16>(chars * 256));
        out.U16(kCellXf);
        out.U16(0);
        out.U16(0);
        out.End();
    }

    // DIMENSIONS: u32 first row, u32 last row + 1, u16 first column, u16 last column + 1, u16 0.
    out.Begin(kDimensions);
    out.U32(0);
    out.U32(rows);
    out.U16(0);
    out.U16(columns);
    out.U16(0);
    out.End();

    // LABELSST: u16 row, u16 column, u16 XF, u32 SST index.
    // NUMBER:   u16 row, u16 column, u16 XF, IEEE 754 double.
    // Built whole and appended at once: these are nearly all of a big sheet's records.
    auto cellHeader = [](char *at, RecordType type, quint16 length, quint16 r, qsizetype c) {
        qToLittleEndian<quint16>(type, at);
        qToLittleEndian<quint16>(length, at + 2);
        qToLittleEndian<quint16>(r, at + 4);
        qToLittleEndian<quint16>(static_cast<quint16>(c), at + 6);
        qToLittleEndian<quint16>(kCellXf, at + 8);
    };
    auto putRow = [&](quint16 r, const QStringList &cells, bool allText) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString &text = cells[c];
            if (text.isEmpty())
                continue;
            if (allText || c == sheet.textColumn) {
                char record[14];
                cellHeader(record, kLabelSst, 10, r, c);
                qToLittleEndian<quint32>(strings.Add(text), record + 10);
                out.Append(record, sizeof record);
            } else {
                const std::optional<double> value = ExportNumber(text);
                if (!value)
                    return false;
                char record[18];
                cellHeader(record, kNumber, 14, r, c);
                qToLittleEndian<quint64>(std::bit_cast<quint64>(*value), record + 10);
                out.Append(record, sizeof record);
            }
        }
        return true;
    };
    putRow(0, table.titles, true);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (!putRow(static_cast<quint16>(r + 1), table.rows[r], sheet.textColumn < 0))
            return false;
    }

    // WINDOW2: u16 options, u16 top row, u16 left column, u16 grid colour (64: the default),
    // u16 0, u16 page-break zoom, u16 normal zoom, u32 0. Options show the grid, headers and
    // zeros with the default grid colour and outline symbols; the first sheet is also selected
    // and shown.
    out.Begin(kWindow2);
    out.U16(sheet.firstSheet ? 0x06B6 : 0x00B6);
    out.U16(0);
    out.U16(0);
    out.U16(64);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.U32(0);
    out.End();

    PutEof(out);
    return true;
}

// FONT: u16 height in 1/20 pt, u16 options, u16 colour (0x7FFF: window text), u16 weight,
// u16 escapement, u8 underline, u8 family, u8 character set, u8 0, then the name.
void PutFont(Stream &out)
{
    out.Begin(kFont);
    out.U16(200);
    out.U16(0);
    out.U16(0x7FFF);
    out.U16(400);
    out.U16(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    PutShortString(out, QStringLiteral("Arial"));
    out.End();
}

// XF: u16 font, u16 number format, u16 protection and type (bit 0 locked, bit 2 style XF,
// bits 4-15 parent style, 0xFFF for a style XF), u8 alignment (0x20: general, bottom),
// u8 rotation, u8 indent and reading order, u8 attributes (a style XF's set bits mark groups it
// does not define; a cell XF's clear bits take them from its parent), u32 and u32 borders and
// fill (none), u16 pattern colours (0x20C0: window text on window background).
void PutXf(Stream &out, quint16 font, quint16 format, bool style, quint8 attributes)
{
    out.Begin(kXf);
    out.U16(font);
    out.U16(format);
    out.U16(style ? 0xFFF5 : 0x0001);
    out.U8(0x20);
    out.U8(0);
    out.U8(0);
    out.U8(attributes);
    out.U32(0);
    out.U32(0);
    out.U16(0x20C0);
    out.End();
}

// The workbook globals up to the sheet list, as a new workbook has them: code page, window,
// date system, fonts, XFs and the built-in styles.
void PutGlobalsHead(Stream &out)
{
    PutBof(out, 0x0005);

    out.Begin(kCodepage); // UTF-16: every string here is Unicode
    out.U16(1200);
    out.End();

    // WINDOW1: u16 x, u16 y, u16 width, u16 height (1/20 pt), u16 options (0x38: scroll bars
    // and sheet tabs shown), u16 shown sheet, u16 first tab, u16 selected tabs, u16 tab ratio.
    out.Begin(kWindow1);
    out.U16(0);
    out.U16(0);
    out.U16(0x4000);
    out.U16(0x2000);
    out.U16(0x0038);
    out.U16(0);
    out.U16(0);
    out.U16(1);
    out.U16(600);
    out.End();

    out.Begin(kDateMode); // dates count from 1900
    out.U16(0);
    out.End();

    for (int i = 0; i < kFontCount; ++i)
        PutFont(out);

    // 0 Normal; 1-14 the outline level styles (font only); 15 the cell XF; 16-20 Comma,
    // Comma [0], Currency, Currency [0] and Percent (number format only).
    PutXf(out, 0, 0, true, 0x00);
    for (quint16 i = 1; i <= 14; ++i)
        PutXf(out, i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, 0xF4);
    PutXf(out, 0, 0, false, 0x00);
    static constexpr quint16 kStyleFormats[] = {43, 41, 44, 42, 9};
    for (quint16 format : kStyleFormats)
        PutXf(out, 1, format, true, 0xF8);
    static_assert(15 + 1 + int(std::size(kStyleFormats)) == kXfCount);

    // STYLE (built-in): u16 XF index | 0x8000, u8 built-in style, u8 outline level (0xFF none).
    struct Builtin { quint16 xf; quint8 id; };
    static constexpr Builtin kStyles[] = {{0, 0}, {16, 3}, {17, 6}, {18, 4}, {19, 7}, {20, 5}};
    for (const Builtin &s : kStyles) {
        out.Begin(kStyle);
        out.U16(0x8000 | s.xf);
        out.U8(s.id);
        out.U8(0xFF);
        out.End();
    }
}

// BOUNDSHEET: u32 stream position of the sheet's BOF (patched once known), u8 visible (0),
// u8 worksheet (0), the name. Returns where the position goes.
qsizetype PutBoundSheet(Stream &out, const QString &name)
{
    out.Begin(kBoundSheet);
    const qsizetype position = out.Size();
    out.U32(0);
    out.U8(0);
    out.U8(0);
    PutShortString(out, name);
    out.End();
    return position;
}

} // namespace

std::optional<QByteArray> BuildBiff8Workbook(const ExportTables &tables)
{
    // Records as "Data Record", parameters as "Parameters"; the sheets are built first so the
    // string table they fill can go into the globals that precede them.
    const SheetText records{QString::fromLatin1(ExportSheets::kRecords), true, ExportSheets::kTextColumn};
    const SheetText parameters{QString::fromLatin1(ExportSheets::kParameters), false, -1};
    const auto estimate = [](const ExportTable &t) { return qsizetype(t.rows.size() + 1) * 64 + 1024; };

    StringTable strings;
    Stream recordSheet(estimate(tables.records));
    Stream parameterSheet(estimate(tables.parameters));
    if (!WriteSheet(recordSheet, tables.records, records, strings)
        || !WriteSheet(parameterSheet, tables.parameters, parameters, strings))
        return std::nullopt;

    Stream out(recordSheet.Size() + parameterSheet.Size() + estimate(tables.records) / 2 + 8192);
    PutGlobalsHead(out);
    const qsizetype recordsAt = PutBoundSheet(out, records.name);
    const qsizetype parametersAt = PutBoundSheet(out, parameters.name);
    strings.Write(out);
    PutEof(out);

    out.Patch32(recordsAt, quint32(out.Size()));
    const QByteArray first = recordSheet.Take();
    out.Append(first);
    out.Patch32(parametersAt, quint32(out.Size()));
    const QByteArray second = parameterSheet.Take();
    out.Append(second);
    return out.Take();
}

bool WriteXlsWorkbook(const QString &path, const ExportTables &tables, const QStringList &inputs, QString *error)
{
    const std::optional<QByteArray> workbook = BuildBiff8Workbook(tables);
    if (!workbook || path.isEmpty())
        return false;
    return WriteFileSafely(path, BuildCompoundFile(*workbook), inputs, error);
}
