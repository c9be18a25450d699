#pragma once
// The workbook's shared string table (SST): every distinct text once, in order of first use;
// text cells refer to it by index.

#include "Biff8Stream.h"

#include <QStringView>
#include <vector>

class Biff8StringTable
{
public:
    // The index of text, added when new. The texts are views into the caller's tables, which
    // must outlive the table.
    quint32 Add(QStringView text);

    // Distinct texts, and the cell references made to them.
    quint32 Count() const { return quint32(m_strings.size()); }
    quint32 Uses() const { return m_uses; }

    // The SST record with its CONTINUE records, then EXTSST.
    void Write(Biff8Stream &out) const;

private:
    static quint32 Hash(QStringView text);
    void Rehash(size_t size);

    // Looked up in an open-addressing table of (hash << 32 | index + 1), 0 marking a free slot,
    // rather than a node-based map: a full memory has 32512 distinct times, and a node each made
    // the lookup most of the build's time.
    std::vector<quint64> m_slots;
    std::vector<QStringView> m_strings;
    quint32 m_uses = 0;
};
