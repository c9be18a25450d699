/*
 * Builds records in one growing buffer. Begin notes where a record starts and writes a zero
 * length, the value writers append its data, and End fills in the real length. Only one start is
 * remembered, so records cannot nest. Marked positions are moved when a substream is appended.
 */
#include "Biff8Stream.h"

#include <QtEndian>
#include <algorithm>

using namespace Biff8;

void Biff8Stream::Begin(quint16 type)
{
    m_record = m_bytes.size();
    U16(type);
    U16(0);
}

void Biff8Stream::End()
{
    // The 4 header bytes are not counted: a record begun at 100 and ending at 106 has length 2.
    const qsizetype length = m_bytes.size() - m_record - 4;
    Q_ASSERT(length <= kMaxRecordData);
    qToLittleEndian(static_cast<quint16>(length), m_bytes.data() + m_record + 2);
}

void Biff8Stream::U16(quint16 v) { qToLittleEndian(v, Grow(2)); }

void Biff8Stream::U32(quint32 v) { qToLittleEndian(v, Grow(4)); }

void Biff8Stream::Chars(const QChar *chars, qsizetype count, bool wide)
{
    char *out = Grow(count * (wide ? 2 : 1));
    if (wide) {
        qToLittleEndian<quint16>(chars, count, out);
    } else {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = static_cast<char>(chars[i].unicode());
    }
}

void Biff8Stream::Bof(SubstreamType substream)
{
    Begin(kBof);
    U16(0x0600);
    U16(substream);
    U16(0x0DBB);
    U16(1996);
    U32(0);
    U32(6);
    End();
}

void Biff8Stream::Eof()
{
    Begin(kEof);
    End();
}

quint32 Biff8Stream::Read32(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

void Biff8Stream::Patch32(qsizetype at, quint32 v) { qToLittleEndian(v, m_bytes.data() + at); }

void Biff8Stream::AppendSubstream(const Biff8Stream &substream)
{
    const qsizetype base = m_bytes.size();
    m_bytes.append(substream.m_bytes);
    // With base 1000, a marked value 300 at 20 becomes 1300 at 1020, and is marked again so this
    // stream can be appended in turn.
    for (qsizetype at : substream.m_positions) {
        Patch32(base + at, Read32(base + at) + quint32(base));
        m_positions.push_back(base + at);
    }
}

// The pointer holds only until the buffer next changes size, so callers write through it at once.
char *Biff8Stream::Grow(qsizetype count)
{
    const qsizetype at = m_bytes.size();
    if (m_bytes.capacity() < at + count)
        m_bytes.reserve(std::max(at + count, 2 * m_bytes.capacity()));
    m_bytes.resize(at + count);
    return m_bytes.data() + at;
}

bool Biff8IsWide(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

void PutBiff8ShortString(Biff8Stream &out, const QString &text)
{
    const bool wide = Biff8IsWide(text);
    // The count is one byte, so text must not exceed 255 characters.
    out.U8(static_cast<quint8>(text.size()));
    out.U8(wide ? 1 : 0);
    out.Chars(text.constData(), text.size(), wide);
}
