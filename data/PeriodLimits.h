#pragma once
// Limits per assessment period with a verdict: for each local day and period (a night belongs to
// the day it starts) the level of the counted readings, the limit, the margin and whether the
// period exceeds it; a period less than half covered by counted readings gives no verdict. Lden
// and Lnight over the whole span, and the night's readings above a night maximum. Pure.

#include "AssessmentPeriods.h"
#include "AssessmentReadings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The limits a user sets, in dB; any of them may be left out.
struct PeriodLimitSet {
    std::optional<double> day, evening, night, lden, lnight, nightMax;

    bool Any() const { return day || evening || night || lden || lnight || nightMax; }
    std::optional<double> ForPeriod(AssessmentPeriod period) const;
    bool operator==(const PeriodLimitSet &) const = default;
};

// "day=55,evening=50,night=45,lden=55,lnight=45,nightmax=60": any of the names, each once, each a
// level from 0 to 200 dB; nothing when the text is anything else.
std::optional<PeriodLimitSet> ParsePeriodLimits(const QString &text);
// The same form of the limits given (the one a setting keeps); empty for none.
QString PeriodLimitsSetting(const PeriodLimitSet &limits);

enum class LimitVerdict { Within, Exceeds, Incomplete };
// "Within", "Exceeds", "Incomplete".
QString LimitVerdictText(LimitVerdict verdict);
// "day", "evening", "night".
QString PeriodKey(AssessmentPeriod period);

struct PeriodVerdict {
    std::int64_t day = 0; // days since 1970-01-01 of the local date the period starts on
    AssessmentPeriod period = AssessmentPeriod::Day;
    std::int64_t seconds = 0; // how long the period lasts (an hour less or more across a change of clock)
    std::int64_t covered = 0; // of it, the seconds counted readings stand for
    std::optional<double> level; // none when nothing is covered
    double limit = 0.0;
    std::optional<double> margin; // level - limit rounded to 0.1 dB, when the verdict is given
    LimitVerdict verdict = LimitVerdict::Incomplete;
};

// A level over the whole span against its limit (Lden, Lnight).
struct SpanVerdict {
    std::optional<double> level;
    double limit = 0.0;
    std::optional<double> margin;
    LimitVerdict verdict = LimitVerdict::Incomplete;
};

struct ReadingAbove {
    std::int64_t time = 0;
    float level = 0.0f;
};

struct LimitsAssessment {
    LevelWeighting weighting = LevelWeighting::A;
    // Every period from the first counted reading's to the last one's that has a limit, in time order.
    std::vector<PeriodVerdict> periods;
    int exceeding = 0;                 // periods that exceed
    std::optional<double> worstMargin; // the highest margin of the periods with a verdict
    std::optional<SpanVerdict> lden, lnight; // where their limits are given
    std::optional<double> nightMax;          // the night maximum's limit, where given
    int aboveNightMax = 0;                   // counted night readings above it
    std::int64_t nightReadings = 0;          // counted night readings (none: no verdict on it)
    std::vector<ReadingAbove> aboveNightMaxReadings; // the first kMaxListedAbove of them
};

inline constexpr int kMaxListedAbove = 1000;

// The limits assessed over the counted readings under the periods (valid ones).
LimitsAssessment AssessLimits(const AssessmentReadings &readings, const PeriodLimitSet &limits,
                              const AssessmentPeriods &periods);

// Hours from the day period's start to the start of a period.
int PeriodOffsetHours(const AssessmentPeriods &periods, AssessmentPeriod period);

// Where a wall-clock time falls: the period and the wall-clock second the period starts.
struct PeriodPlace {
    AssessmentPeriod period;
    std::int64_t startWall;
};
PeriodPlace PeriodPlaceOf(std::int64_t wall, const AssessmentPeriods &periods);

// A level against its limit: the margin to 0.1 dB and the verdict, where there is a level.
SpanVerdict VerdictAgainst(const std::optional<double> &level, double limit);
// Adds a period (its level, limit, length and covered seconds set) to a with its verdict, where
// readings cover at least half of it, counted among those exceeding and the worst margin.
void JudgePeriod(LimitsAssessment &a, PeriodVerdict v);

// Seconds since 1970 of the local wall-clock reading at t on its clock (the instrument's times
// are one already), and the absolute time of a wall-clock reading back: the two ends of a
// period or a reference interval are found on the wall clock and measured on the readings'.
std::int64_t WallOf(std::int64_t t, TimeBase base);
std::int64_t TimeOfWall(std::int64_t wall, TimeBase base);
