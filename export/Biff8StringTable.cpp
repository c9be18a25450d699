#include "Biff8StringTable.h"

#include <algorithm>

using namespace Biff8;

quint32 Biff8StringTable::Add(QStringView text)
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
// XLUnicodeRichExtendedString: u16 character count, u8 flags (bit 0: UTF-16), the characters.
// A string whose count and flags do not fit with its first character starts a CONTINUE record;
// one cut inside its characters goes on in a CONTINUE that starts with the flags byte again.
// EXTSST then gives, for every dsst-th string, its stream position (u32) and its offset from
// the start of its record's header (u16, u16 unused).
void Biff8StringTable::Write(Biff8Stream &out) const
{
    const quint32 count = Count();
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
        const bool wide = Biff8IsWide(text);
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

quint32 Biff8StringTable::Hash(QStringView text)
{
    quint32 h = 0x811C9DC5u; // FNV-1a over UTF-16 units
    for (QChar c : text)
        h = (h ^ c.unicode()) * 0x01000193u;
    return h;
}

void Biff8StringTable::Rehash(size_t size)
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
