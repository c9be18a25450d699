#pragma once
// The record view's date options: which time range each one keeps and the text that describes
// it in the view's summary. Pure: the current time and the dates come in as arguments, local
// time is the C library's (the zone in TZ).

#include "AlarmLimits.h"
#include "DeviceTime.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

enum class BrowseOption {
    All,    // 1038: no date filter
    Days,   // 1235: the last N days
    Months, // 1236: the last N calendar months
    FromTo, // 1034: whole days from one date to another
};

// Entries of the string table the browse texts come from.
namespace BrowseTexts {
inline constexpr char kDays[] = "Current date[%s],forward %d days";     // string 1
inline constexpr char kMonths[] = "Current date[%s],forward %d months"; // string 2
inline constexpr char kFromTo[] = "Date from[%s] to [%s]";              // string 3
inline constexpr char kAll[] = "All";                                   // string 4
} // namespace BrowseTexts

// Limits of the two number fields.
inline constexpr int kMinBrowseDays = 1, kMaxBrowseDays = 300;
inline constexpr int kMinBrowseMonths = 1, kMaxBrowseMonths = 30;

struct BrowseRange {
    // Seconds since 1970 UTC, both ends kept; -1 means no bound.
    std::int64_t from = -1;
    std::int64_t to = -1;
    QString text; // the browse text
};

// The range and text of an option at time now (seconds since 1970 UTC):
//   Days:   now - days × 86400 .. now; text kDays with now as "%d/%m/%Y" and days
//   Months: the local date and time `months` calendar months before now (same day of the month
//           and time of day; a day the month lacks runs on into the next month, as calendar
//           normalisation does) .. now; text kMonths with now as "%d/%m/%Y" and months
//   FromTo: 00:00:00 local of fromDate .. 23:59:59 local of toDate; text kFromTo with both
//           dates as "%d/%m/%Y"
//   All:    -1 .. -1; text kAll
// Numbers are used as given, even outside their limits.
BrowseRange BrowseRangeOf(BrowseOption option, int days, int months, QDate fromDate, QDate toDate,
                          std::int64_t now);

// Whether a reading at time t stays in range (either bound may be -1).
inline bool InBrowseRange(std::int64_t t, std::int64_t from, std::int64_t to)
{
    return (from == -1 || t >= from) && (to == -1 || t <= to);
}

struct RecordSet;

// The records of a record set a range keeps, as the record view keeps them: of a recording the
// first testRecords readings (no more than were decoded), of a session every record; their
// times and levels in order. A session's records without a reading (gaps) are kept like the
// others, and listed in gaps by their place here; the alarm limits of each, by their places here.
// The range is the PC's (seconds since 1970 UTC, as BrowseRangeOf gives it); a recording's times
// are the instrument's wall clock and are held against the range's local wall-clock readings, so
// "from 29/03/2026" keeps the readings the instrument stamped with that date.
struct KeptReadings {
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    std::vector<int> gaps; // places in times and levels that hold no reading, in order
    AlarmLimitSteps limits;
    TimeBase base = TimeBase::Pc; // the clock of times
    // The seconds each record stands for, by its place, where a survey joins sources taken at
    // different intervals; empty when every one stands for the one interval its caller knows.
    std::vector<int> intervals;
};
KeptReadings KeepReadings(const RecordSet &records, std::int64_t from, std::int64_t to);

// A bound of a range (seconds since 1970 UTC, -1 for none) on a clock: itself on the PC's, its
// local wall-clock reading on the instrument's.
std::int64_t BoundOnClock(std::int64_t bound, TimeBase base);

// The kept records without the gaps: only readings, for figures that count readings.
void DropGaps(KeptReadings &kept);

// The seconds record i stands for: its own where the records carry them, else interval.
inline int IntervalOfRecord(const KeptReadings &kept, std::size_t i, int interval)
{
    return i < kept.intervals.size() ? kept.intervals[i] : interval;
}

// The seconds all the records stand for (gaps too: drop them first), each its own, none below 0.
std::int64_t KeptSeconds(const KeptReadings &kept, int interval);
