#pragma once
// The numbers of the legacy Excel format (BIFF8) that the workbook writer uses: record types,
// the record size limit, the substream types and the sheet limits. Every record is u16 type,
// u16 data length, then the data, all little-endian.

#include <QtGlobal>

namespace Biff8 {

inline constexpr int kMaxRows = 65536;      // titles row included
inline constexpr int kMaxColumns = 256;
inline constexpr int kMaxCellChars = 32767; // what a cell can hold once opened

// A record holds at most this many data bytes; a longer string table goes on in CONTINUE
// records.
inline constexpr int kMaxRecordData = 8224;

// Record types.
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
    kCountry = 0x008C,
    kWsBool = 0x0081,
    kDefColWidth = 0x0055,
    kIndex = 0x020B,
    kRow = 0x0208,
    kDbCell = 0x00D7,
};

// The substream a BOF record opens.
enum SubstreamType : quint16 {
    kGlobals = 0x0005,
    kWorksheet = 0x0010,
};

// A sheet's cell table goes in blocks of this many rows, each closed by a DBCELL record that
// the sheet's INDEX points at.
inline constexpr int kRowsPerBlock = 32;

// XFs 0-14 and 16-20 are the style XFs a workbook starts with; 15 is the default cell format,
// the one every cell here uses.
inline constexpr quint16 kCellXf = 15;

} // namespace Biff8
