#pragma once
// The day, evening and night periods that noise assessments sum up separately: each starts at a
// whole local clock hour and runs until the next one starts, around the clock. Countries differ
// (07-19-23 in the European directive, 06-18-22 elsewhere), so the hours are a setting; the
// penalties Lden adds stay 5 dB in the evening and 10 dB at night.

#include <QString>
#include <optional>

struct AssessmentPeriods {
    int day = 7;      // the day period starts at this hour (0-23)
    int evening = 19; // the evening period starts here
    int night = 23;   // the night period starts here and runs to the next day's start

    bool operator==(const AssessmentPeriods &) const = default;
};

enum class AssessmentPeriod { Day, Evening, Night };

namespace AssessmentPenalty {
inline constexpr double kEvening = 5.0; // dB added to the evening level in Lden
inline constexpr double kNight = 10.0;  // dB added to the night level
} // namespace AssessmentPenalty

// Whether the three hours are 0-23, all different, and follow each other around the clock in the
// order day, evening, night (so that every period lasts at least an hour).
bool ValidPeriods(const AssessmentPeriods &periods);

// The period a local clock hour (0-23) lies in; the periods must be valid.
AssessmentPeriod PeriodOfHour(int hour, const AssessmentPeriods &periods);

// How many hours of the 24 each period lasts (day, evening, night).
int PeriodHours(const AssessmentPeriods &periods, AssessmentPeriod period);

// "D,E,N" as whole hours (one or two digits each, as "7,19,23" or "07,19,23"); nothing when the
// text is not three such hours or they are not valid periods.
std::optional<AssessmentPeriods> ParsePeriods(const QString &text);

// "07,19,23": the form ParsePeriods reads and the setting keeps.
QString PeriodsSetting(const AssessmentPeriods &periods);

// Lden of the three periods' levels: each weighs with its hours, the evening and night with their
// penalties added.
double DayEveningNightLevel(double day, double evening, double night, const AssessmentPeriods &periods);

// "07-19" for the day, "19-23" for the evening, "23-07" for the night.
QString PeriodSpanText(const AssessmentPeriods &periods, AssessmentPeriod period);
