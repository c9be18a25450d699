#include "Biff8Globals.h"

#include <iterator>

using namespace Biff8;

namespace {

// Font indices skip 4 (readers number the fifth FONT record 5); with four fonts an index is
// simply the record's position.
constexpr int kFontCount = 4;
constexpr int kXfCount = 21;

// FONT: u16 height in 1/20 pt, u16 options, u16 colour (0x7FFF: window text), u16 weight,
// u16 escapement, u8 underline, u8 family, u8 character set, u8 0, then the name.
void PutFont(Biff8Stream &out)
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
    PutBiff8ShortString(out, QStringLiteral("Arial"));
    out.End();
}

// XF: u16 font, u16 number format, u16 protection and type (bit 0 locked, bit 2 style XF,
// bits 4-15 parent style, 0xFFF for a style XF), u8 alignment (0x20: general, bottom),
// u8 rotation, u8 indent and reading order, u8 attributes (a style XF's set bits mark groups it
// does not define; a cell XF's clear bits take them from its parent), u32 and u32 borders and
// fill (none), u16 pattern colours (0x20C0: window text on window background).
void PutXf(Biff8Stream &out, quint16 font, quint16 format, bool style, quint8 attributes)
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

// The globals up to the sheet list, as a new workbook has them: code page, window, date
// system, fonts, XFs and the built-in styles.
void PutGlobalsHead(Biff8Stream &out)
{
    out.Bof(kGlobals);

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
    static_assert(kCellXf == 15);
    PutXf(out, 0, 0, false, 0x00);
    static constexpr quint16 kStyleFormats[] = {43, 41, 44, 42, 9};
    for (quint16 format : kStyleFormats)
        PutXf(out, 1, format, true, 0xF8);
    static_assert(kCellXf + 1 + int(std::size(kStyleFormats)) == kXfCount);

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

// BOUNDSHEET: u32 stream position of the sheet's BOF (set once known), u8 visible (0),
// u8 worksheet (0), the name. Returns where the position goes.
qsizetype PutBoundSheet(Biff8Stream &out, const QString &name)
{
    out.Begin(kBoundSheet);
    const qsizetype position = out.Size();
    out.U32(0);
    out.U8(0);
    out.U8(0);
    PutBiff8ShortString(out, name);
    out.End();
    return position;
}

} // namespace

std::vector<qsizetype> WriteBiff8Globals(Biff8Stream &out, const QStringList &sheetNames,
                                         const Biff8StringTable &strings)
{
    PutGlobalsHead(out);
    std::vector<qsizetype> sheetPositions;
    for (const QString &name : sheetNames)
        sheetPositions.push_back(PutBoundSheet(out, name));

    // COUNTRY: u16 country of the writing program's interface, u16 country of the system's
    // regional settings; 1 (United States) for both, as the texts and numbers here are
    // independent of either.
    out.Begin(kCountry);
    out.U16(1);
    out.U16(1);
    out.End();

    strings.Write(out);
    out.Eof();
    return sheetPositions;
}
