#pragma once
// A BIFF8 record stream being built: records opened and closed around their data, little-endian
// values, strings' characters, and the stream positions a substream holds of itself.

#include "Biff8Records.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class Biff8Stream
{
public:
    explicit Biff8Stream(qsizetype reserve = 0) { m_bytes.reserve(reserve); }

    // A record: Begin writes its header, the data follows, End fills in the length.
    void Begin(quint16 type);
    void End();
    // Data bytes in the open record so far.
    int Used() const { return int(m_bytes.size() - m_record - 4); }
    // Where the open record's header starts.
    qsizetype RecordStart() const { return m_record; }

    void U8(quint8 v) { m_bytes.append(static_cast<char>(v)); }
    void U16(quint16 v);
    void U32(quint32 v);
    // Characters of a string: one byte each when compressed (all of them below 0x100), else
    // UTF-16LE.
    void Chars(const QChar *chars, qsizetype count, bool wide);
    void Append(const QByteArray &bytes) { m_bytes.append(bytes); }
    void Append(const char *bytes, qsizetype count) { m_bytes.append(bytes, count); }

    // BOF: u16 version 0x0600 (BIFF8), u16 substream type, u16 build, u16 year, u32 file history
    // flags, u32 lowest version that can read it (6). EOF: no data.
    void Bof(Biff8::SubstreamType substream);
    void Eof();

    qsizetype Size() const { return m_bytes.size(); }
    quint32 Read32(qsizetype at) const;
    void Patch32(qsizetype at, quint32 v);

    // A u32 at `at` holds a position in this stream: once the stream is appended to another,
    // it is moved by where it starts there.
    void MarkPosition(qsizetype at) { m_positions.push_back(at); }
    // Appends a whole substream, moving the positions it holds to where they now are.
    void AppendSubstream(const Biff8Stream &substream);

    QByteArray Take() { return std::move(m_bytes); }

private:
    // Room for count more bytes at the end, growing the buffer geometrically.
    char *Grow(qsizetype count);

    QByteArray m_bytes;
    qsizetype m_record = 0;
    std::vector<qsizetype> m_positions;
};

// Whether a text needs UTF-16: compressed strings hold only characters below 0x100.
bool Biff8IsWide(QStringView text);

// ShortXLUnicodeString (sheet and font names): u8 character count, u8 flags (bit 0: UTF-16),
// the characters.
void PutBiff8ShortString(Biff8Stream &out, const QString &text);
