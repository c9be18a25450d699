#include "DumpLines.h"

#include "RecordRowTexts.h"

#include <ctime>

DumpLines::DumpLines(QTextStream &out, TimeBase base) : m_out(out), m_base(base), m_buffer(kFlushChars + kLineRoom) {}

void DumpLines::Flush()
{
    if (m_used == 0)
        return;
    m_out << QStringView(m_buffer.data(), qsizetype(m_used));
    m_used = 0;
}

void DumpLines::EndLine()
{
    Char('\n');
    if (m_used >= kFlushChars)
        Flush();
}

void DumpLines::Text(const QString &text)
{
    // Only the rare field past the fast forms comes here: a time without fields, a level off
    // the tenths' grid; a few dozen characters at most.
    if (m_used + std::size_t(text.size()) > m_buffer.size())
        Flush();
    for (const QChar c : text) {
        if (m_used == m_buffer.size())
            Flush();
        m_buffer[m_used++] = c.unicode();
    }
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
        Text(RecordTimeText(t, m_base));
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
        Text(QString::number(static_cast<double>(level), 'f', 1));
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
    for (const char c : {'\t', 'n', 'o', ' ', 'r', 'e', 'a', 'd', 'i', 'n', 'g'})
        Char(c);
    EndLine();
}
