#pragma once
// The lines dump prints for each record, written into a buffer that goes out a few thousand
// lines at a time: a year's session is 31.5 million lines, and a QTextStream call and a QString
// per field cost more than reading the reading. The texts are those of RecordTimeText and of a
// level with one decimal; the local clock is asked a few times a day (LocalClock), not per line.

#include "DeviceTime.h"
#include "NoiseStats.h"

#include <QString>
#include <QTextStream>
#include <cstddef>
#include <cstdint>
#include <vector>

class DumpLines
{
public:
    DumpLines(QTextStream &out, TimeBase base);
    ~DumpLines() { Flush(); }
    DumpLines(const DumpLines &) = delete;
    DumpLines &operator=(const DumpLines &) = delete;

    // "17\t01/03/26 08:00:00\t64.3\n": a session's reading.
    void Reading(std::int64_t number, std::int64_t time, float level);
    // "17\t01/03/26 08:00:00\t960\t64.3\n": a recording's, with its time count.
    void Recording(std::int64_t number, std::int64_t time, std::uint32_t count, float level);
    // "-\t01/03/26 08:00:00\tno reading\n".
    void Gap(std::int64_t time);

    void Flush();

private:
    void Number(std::int64_t n);
    void Time(std::int64_t t);
    void Level(float level);
    void Char(char c) { m_buffer[m_used++] = char16_t(static_cast<unsigned char>(c)); }
    void Text(const QString &text); // a field another writer made
    void EndLine();

    QTextStream &m_out;
    TimeBase m_base;
    LocalClock m_clock;
    // Lines as UTF-16, as the stream takes them; room for one line past the flush mark.
    static constexpr std::size_t kFlushChars = 1 << 16;
    static constexpr std::size_t kLineRoom = 256;
    std::vector<char16_t> m_buffer;
    std::size_t m_used = 0;
};
