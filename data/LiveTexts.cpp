/*
 * Turns the raw live values into the strings and flags the meter draws, and spells out durations.
 * BuildLiveTexts starts from a blank LiveTexts, so nothing from an earlier reading survives.
 */
#include "LiveTexts.h"

#include "DeviceTime.h"
#include "ParamTexts.h"

void BuildLiveTexts(const LiveValues *live, LiveTexts *texts, int /*deviceType*/)
{
    if (live == nullptr || texts == nullptr)
        return;
    *texts = LiveTexts();
    // The instrument's clock shows its own fields: the PC's zone would move its 02:30 on the
    // morning the PC skips that hour.
    const std::int64_t t = live->deviceTime;
    // For a count of 0 this shows the local reading of time 0, while the two texts below show
    // 01/01/1970 and 00:00:00.
    texts->dateTimeText = DeviceTimeText(live->deviceTime);
    texts->dateText = FormatTime(t, TimeBase::Instrument, "%d/%m/%Y");
    texts->timeText = FormatTime(t, TimeBase::Instrument, "%H:%M:%S");
    texts->recordCountText = QString::number(live->storedCount);
    const float reading = static_cast<float>(live->level) / 10.0f;
    texts->readingText = QString::asprintf("%5.1f", static_cast<double>(reading));
    const int low = RoundLimit(live->lowLimit);
    const int high = RoundLimit(live->highLimit);
    texts->lowLimitText = QString::number(low);
    texts->highLimitText = QString::number(high);
    // The exact reading is compared with the rounded limits, and equality sets the flag on either
    // side.
    texts->underFlag = static_cast<float>(low) >= reading ? 1 : 0;
    texts->overFlag = static_cast<float>(high) <= reading ? 1 : 0;
    texts->speedCode = live->modeBits >> 4;
    texts->weightingCode = live->modeBits & 0x0F;
}

QString DurationText(std::int64_t seconds)
{
    const std::int64_t days = seconds / 86400;
    // Each part takes away the larger units: 93784 s is 26 whole hours, less 24 for the day, so 2;
    // the result is "1Days 2Hours 3Minutes 4Seconds ". Zero seconds give an empty text.
    const std::int64_t hours = seconds / 3600 - days * 24;
    const std::int64_t minutes = seconds / 60 - (seconds / 3600) * 60;
    const std::int64_t rest = seconds - (seconds / 60) * 60;
    QString text;
    const struct {
        std::int64_t value;
        const char *word;
    } parts[] = {{days, "Days"}, {hours, "Hours"}, {minutes, "Minutes"}, {rest, "Seconds"}};
    for (const auto &p : parts)
        if (p.value != 0)
            text += QStringLiteral("%1%2 ").arg(p.value).arg(QLatin1String(p.word));
    return text;
}
