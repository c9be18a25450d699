#include "RecordBrowse.h"

#include "DeviceTime.h"
#include "LocalTime.h"
#include "RecordSet.h"

#include <algorithm>

#include <ctime>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr const char *kDateFormat = "%d/%m/%Y";

// mktime normalises out-of-range fields (a 31 February runs on into March) and, with
// tm_isdst = -1, picks the zone's offset for that local time itself.
std::int64_t LocalTime(std::tm fields)
{
    fields.tm_isdst = -1;
    return LocalTimeFromFields(fields);
}

std::int64_t LocalTimeOfDate(QDate date, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = date.year() - 1900;
    fields.tm_mon = date.month() - 1;
    fields.tm_mday = date.day();
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return LocalTime(fields);
}

// Moves the calendar fields `months` months back (forward when negative). The months are
// counted in 64 bits and carried into the year, so that any int, as typed, gives a date: an
// int's worth of months is under 179 million years, which the year field holds.
void MonthsBefore(std::tm &fields, int months)
{
    const std::int64_t total = std::int64_t(fields.tm_year) * 12 + fields.tm_mon - months;
    std::int64_t year = total / 12;
    std::int64_t month = total % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    fields.tm_year = int(year);
    fields.tm_mon = int(month);
}

QByteArray DateText(std::int64_t t) { return FormatLocalTime(t, kDateFormat).toLatin1(); }

} // namespace

BrowseRange BrowseRangeOf(BrowseOption option, int days, int months, QDate fromDate, QDate toDate,
                          std::int64_t now)
{
    BrowseRange range;
    switch (option) {
    case BrowseOption::All:
        range.text = QString::fromLatin1(BrowseTexts::kAll);
        break;
    case BrowseOption::Days:
        range.from = now - static_cast<std::int64_t>(days) * kSecondsPerDay;
        range.to = now;
        range.text = QString::asprintf(BrowseTexts::kDays, DateText(now).constData(), days);
        break;
    case BrowseOption::Months: {
        // Calendar months on the local clock, so the time of day survives a daylight-saving change.
        std::tm fields{};
        if (LocalFields(now, fields)) {
            MonthsBefore(fields, months);
            range.from = LocalTime(fields);
        }
        range.to = now;
        range.text = QString::asprintf(BrowseTexts::kMonths, DateText(now).constData(), months);
        break;
    }
    case BrowseOption::FromTo:
        // Whole local days, so a range from a date to the same date keeps that day.
        range.from = LocalTimeOfDate(fromDate, 0, 0, 0);
        range.to = LocalTimeOfDate(toDate, 23, 59, 59);
        range.text = QString::asprintf(BrowseTexts::kFromTo, DateText(range.from).constData(),
                                       DateText(range.to).constData());
        break;
    }
    return range;
}

KeptReadings KeepReadings(const RecordSet &records, std::int64_t from, std::int64_t to)
{
    const std::size_t count = std::size_t(std::max(records.RecordCount(), 0));
    KeptReadings kept;
    kept.base = records.Base();
    from = BoundOnClock(from, kept.base);
    to = BoundOnClock(to, kept.base);
    kept.times.reserve(count);
    kept.levels.reserve(count);
    const AlarmLimitSteps limits = records.LimitSteps();
    AlarmLimitCursor limit(limits);
    auto gap = records.gaps.begin();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t t = records.RecordTime(int(i));
        while (gap != records.gaps.end() && std::size_t(*gap) < i)
            ++gap;
        if (!InBrowseRange(t, from, to))
            continue;
        if (gap != records.gaps.end() && std::size_t(*gap) == i)
            kept.gaps.push_back(int(kept.times.size()));
        AppendLimits(kept.limits, int(kept.times.size()), limit.At(int(i)));
        kept.times.push_back(t);
        kept.levels.push_back(records.readings[i].Level());
    }
    return kept;
}

std::int64_t BoundOnClock(std::int64_t bound, TimeBase base)
{
    return bound == -1 || base == TimeBase::Pc ? bound : bound + ZoneOffsetAt(bound);
}

void DropGaps(KeptReadings &kept)
{
    if (kept.gaps.empty())
        return;
    std::size_t to = 0;
    AlarmLimitSteps limits;
    AlarmLimitCursor limit(kept.limits);
    auto gap = kept.gaps.begin();
    for (std::size_t i = 0; i < kept.times.size(); ++i) {
        if (gap != kept.gaps.end() && std::size_t(*gap) == i) {
            ++gap;
            continue;
        }
        if (!kept.limits.empty())
            AppendLimits(limits, int(to), limit.At(int(i)));
        kept.times[to] = kept.times[i];
        kept.levels[to] = kept.levels[i];
        if (i < kept.intervals.size())
            kept.intervals[to] = kept.intervals[i];
        ++to;
    }
    kept.times.resize(to);
    kept.levels.resize(to);
    if (!kept.intervals.empty())
        kept.intervals.resize(to);
    kept.gaps.clear();
    kept.limits = std::move(limits);
}

std::int64_t KeptSeconds(const KeptReadings &kept, int interval)
{
    if (kept.intervals.empty())
        return std::int64_t(kept.times.size()) * std::max(interval, 0);
    std::int64_t seconds = 0;
    for (std::size_t i = 0; i < kept.times.size(); ++i)
        seconds += std::max(IntervalOfRecord(kept, i, interval), 0);
    return seconds;
}
