#include "DumpLines.h"

#include "RecordRowTexts.h"

#include <ctime>

namespace {

constexpr qsizetype kFlushChars = 1 << 16;

} // namespace

DumpLines::DumpLines(QTextStream &out, TimeBase base) : m_out(out), m_base(base) { m_line.reserve(kFlushChars + 256); }

void DumpLines::Flush()
{
    if (m_line.isEmpty())
        return;
    m_out << m_line;
    m_line.clear();
}

void DumpLines::EndLine()
{
    Char('\n');
    if (m_line.size() >= kFlushChars)
        Flush();
}

void DumpLines::Number(std::int64_t n)
{
    char digits[24];
    int used = 0;
    const bool negative = n < 0;
    std::uint64_t u = negative ? 0 - std::uint64_t(n) : std::uint64_t(n);
    do {
        digits[used++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        Char('-');
    while (used > 0)
        Char(digits[--used]);
}

void DumpLines::Time(std::int64_t t)
{
    // As RecordTimeText writes it, from the wall clock's fields.
    std::tm f{};
    if (!CivilFields(m_base == TimeBase::Instrument ? t : m_clock.WallTime(t), f)) {
        m_line += RecordTimeText(t, m_base);
        return;
    }
    const int fields[6] = {f.tm_mday, f.tm_mon + 1, f.tm_year % 100, f.tm_hour, f.tm_min, f.tm_sec};
    const char separators[5] = {'/', '/', ' ', ':', ':'};
    for (int i = 0; i < 6; ++i) {
        Char(char('0' + fields[i] / 10));
        Char(char('0' + fields[i] % 10));
        if (i < 5)
            Char(separators[i]);
    }
}

void DumpLines::Level(float level)
{
    // A level read from a record is whole tenths: its digits are those; any other is printed
    // as QString::number would.
    const int tenths = NoiseMath::LevelTenths(level);
    if (level != static_cast<float>(tenths) / 10.0f) {
        m_line += QString::number(static_cast<double>(level), 'f', 1);
        return;
    }
    Number(tenths / 10);
    Char('.');
    Char(char('0' + tenths % 10));
}

void DumpLines::Reading(std::int64_t number, std::int64_t time, float level)
{
    Number(number);
    Char('\t');
    Time(time);
    Char('\t');
    Level(level);
    EndLine();
}

void DumpLines::Recording(std::int64_t number, std::int64_t time, std::uint32_t count, float level)
{
    Number(number);
    Char('\t');
    Time(time);
    Char('\t');
    Number(count);
    Char('\t');
    Level(level);
    EndLine();
}

void DumpLines::Gap(std::int64_t time)
{
    Char('-');
    Char('\t');
    Time(time);
    m_line += QLatin1String("\tno reading");
    EndLine();
}
