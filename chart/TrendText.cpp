/*
 * Turns numbers and time stamps into the chart's texts, each limited to kTextLength characters.
 * For the X axis, XLabelText picks the record whose stamp a tick shows, and SplitLabel breaks that
 * text into the two lines whose longer one sets the label's width.
 */
#include "TrendText.h"

#include "LocalTime.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

QString FormatNumber(double value, int decimals, bool trim)
{
    // Room for the longest double: a sign, 309 digits, the point and 20 decimals make 331
    // characters. The lower clamp matters too, since printf takes a negative precision as six
    // decimals.
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", std::clamp(decimals, 0, 20), value);
    QString text = QString::fromLatin1(buffer.data()).left(TrendLimits::kTextLength);
    // Without the test for a point, 100 would shrink to 1; with it, 2.50 becomes 2.5 and 3.00
    // becomes 3.
    if (trim && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString FormatStamp(std::int64_t stamp, const QString& format, TrendStampClock clock)
{
    std::tm local{};
    // A wall-clock stamp is counted as if UTC: its UTC fields are the wall clock's.
    if (clock == TrendStampClock::Wall ? !UtcFields(stamp, local) : !LocalFields(stamp, local))
        return {};
    const QByteArray fmt = format.toLocal8Bit();
    std::array<char, 512> buffer{};
    // strftime returns 0 when the text does not fit, and the result is then empty.
    const std::size_t n = std::strftime(buffer.data(), buffer.size(), fmt.constData(), &local);
    return QString::fromLocal8Bit(buffer.data(), qsizetype(n)).left(TrendLimits::kTextLength);
}

QString FormatReadoutValue(double value, int decimals, const QString& unit)
{
    return (FormatNumber(value, decimals, false) + QLatin1Char(' ') + unit)
        .left(TrendLimits::kTextLength);
}

QString XLabelText(const TrendState& state, int index, bool secondPass)
{
    const int last = state.pointCount - 1;
    if (index >= last) {
        // With no records last is -1, which must not reach StampAt.
        if (!secondPass || last < 0)
            return {};
        return FormatStamp(state.StampAt(last), state.timeFormat, state.stampClock);
    }
    if (index < 0)
        return {};
    return FormatStamp(state.StampAt(index), state.timeFormat, state.stampClock);
}

TrendLabelLines SplitLabel(const QString& text)
{
    TrendLabelLines lines;
    // "Mon 12:30:05" gives top "12:30:05", bottom "Mon" and chars 8.
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) {
        lines.top = text;
        lines.chars = int(text.size());
        return lines;
    }
    lines.split = true;
    lines.top = text.mid(blank + 1);
    lines.bottom = text.left(blank);
    lines.chars = int(std::max(lines.top.size(), lines.bottom.size()));
    return lines;
}
