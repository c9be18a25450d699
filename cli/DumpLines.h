#pragma once
// The lines dump prints for each record, written into a buffer that goes out a few thousand
// lines at a time: a year's session is 31.5 million lines, and a QTextStream call and a QString
// per field cost more than reading the reading. The texts are those of RecordTimeText and of a
// level with one decimal; the local clock is asked a few times a day (LocalClock), not per line.

#include "DeviceTime.h"
#include "NoiseStats.h"

#include <QString>
#include <QTextStream>
#include <cstdint>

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
    void Char(char c) { m_line.append(QLatin1Char(c)); }
    void EndLine();

    QTextStream &m_out;
    TimeBase m_base;
    LocalClock m_clock;
    QString m_line;
};
