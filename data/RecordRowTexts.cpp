#include "RecordRowTexts.h"

#include "DeviceTime.h"

QString RecordPlaceText(int place) { return QString::number(place); }

QString RecordTimeText(std::int64_t t, TimeBase base)
{
    // "%d/%m/%y %H:%M:%S" written out directly: a full memory's list and export format this
    // tens of thousands of times, and the fields are plain two-digit numbers in every locale.
    std::tm f{};
    if (!TimeFields(t, base, f))
        return QString();
    const int fields[6] = {f.tm_mday, f.tm_mon + 1, f.tm_year % 100, f.tm_hour, f.tm_min, f.tm_sec};
    const char separators[5] = {'/', '/', ' ', ':', ':'};
    char16_t text[17];
    for (int i = 0; i < 6; ++i) {
        text[3 * i] = char16_t(u'0' + fields[i] / 10);
        text[3 * i + 1] = char16_t(u'0' + fields[i] % 10);
        if (i < 5)
            text[3 * i + 2] = char16_t(separators[i]);
    }
    return QString(reinterpret_cast<const QChar *>(text), 17);
}

namespace {

// " +02:00" where the local reading of a PC time repeats, nothing elsewhere.
QString RepeatedOffset(std::int64_t start, TimeBase base)
{
    if (base != TimeBase::Pc || !LocalReadingRepeats(start))
        return QString();
    return QLatin1Char(' ') + ZoneOffsetText(start);
}

} // namespace

QString HourStartText(std::int64_t start, TimeBase base) { return RecordTimeText(start, base) + RepeatedOffset(start, base); }

QString HourBarText(std::int64_t start, TimeBase base)
{
    return FormatTime(start, base, "%Hh") + RepeatedOffset(start, base);
}

QString RecordLevelText(float level) { return QString::asprintf("%.1f", double(level)); }
