#include "RecordRowTexts.h"

#include "DeviceTime.h"

QString RecordPlaceText(int place) { return QString::number(place); }

QString RecordTimeText(std::int64_t t)
{
    // "%d/%m/%y %H:%M:%S" written out directly: a full memory's list and export format this
    // tens of thousands of times, and the fields are plain two-digit numbers in every locale.
    std::tm f{};
    if (!LocalFields(t, f))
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

QString RecordLevelText(float level) { return QString::asprintf("%.1f", double(level)); }
