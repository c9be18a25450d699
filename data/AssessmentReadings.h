#pragma once
// The readings an assessment rule counts: their times on one clock (TimeBase), their levels, the
// seconds each stands for (a survey may join recordings taken at different intervals), and what is
// left out: excluded spans of time and, for marks kept by reading, a predicate on a reading's
// place. Pure and cheap to pass: it views the caller's arrays.

#include "DeviceTime.h"
#include "TimeSpans.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

struct KeptReadings;
struct SurveyReadings;

enum class LevelWeighting : std::uint8_t { A, C };

struct AssessmentReadings {
    std::span<const std::int64_t> times;
    std::span<const float> levels;
    std::span<const int> intervals; // each reading's seconds; empty when all take `interval`
    int interval = 0;
    TimeBase base = TimeBase::Pc;
    LevelWeighting weighting = LevelWeighting::A;
    bool fast = false; // the readings were taken with the Fast time weighting
    TimeSpanSet excluded;
    std::function<bool(std::size_t)> excludedAt; // a reading's place left out; may be empty
    // Worked out once by PrepareCounted for every rule that follows: each reading's Counted, and
    // the loudest counted level. Empty: each rule works them out itself.
    std::span<const std::uint8_t> countedFlags;
    std::optional<double> loudest;

    std::size_t Count() const { return times.size() < levels.size() ? times.size() : levels.size(); }
    int IntervalAt(std::size_t i) const { return i < intervals.size() ? intervals[i] : interval; }
    // Whether reading i is counted: not in an excluded span, not left out by place, and standing
    // for some time.
    bool Counted(std::size_t i) const { return i < countedFlags.size() ? countedFlags[i] != 0 : CountedByRule(i); }
    // The same worked out from the spans and the predicate.
    bool CountedByRule(std::size_t i) const;
};

// Works out which readings count and the loudest of them once, into flags (which readings then
// views; keep it while readings is used), so that the rules run after it do not each again.
void PrepareCounted(AssessmentReadings &readings, std::vector<std::uint8_t> &flags);

// The readings of a survey (its readings alone, without the gaps: kept) as an assessment counts
// them, each standing for its own interval (kept's, else the survey's), on its clock, with its
// weighting and speed. The result views kept's arrays.
AssessmentReadings AssessmentReadingsOfSurvey(const KeptReadings &kept, const SurveyReadings &survey);

// "LAeq" or "LCeq": the name each figure carries.
const char *LeqName(LevelWeighting weighting);

// The loudest counted level, the reference the energy sums below are taken against so that
// levels far beyond any instrument's range still sum without overflow; none when none counts.
std::optional<double> LoudestCounted(const AssessmentReadings &readings);

// 10^((level - ref) / 10): a level's energy relative to the reference.
double RelativeLevelEnergy(double level, double ref);

// A time-weighted energy mean: each reading weighs with its seconds.
struct LeqSum {
    double energy = 0.0;      // sum of seconds × relative energy
    std::int64_t seconds = 0; // sum of seconds
    void Add(double relativeEnergy, int readingSeconds)
    {
        energy += relativeEnergy * readingSeconds;
        seconds += readingSeconds;
    }
    std::optional<double> Leq(double ref) const;
};

// The same taken as the readings come, before the loudest is known: the energy is kept against
// the loudest level so far and scaled down when a louder one arrives, so that it never overflows.
struct RunningLeqSum {
    std::optional<double> ref;
    LeqSum sum;
    void Add(double level, int readingSeconds);
    std::optional<double> Leq() const { return ref ? sum.Leq(*ref) : std::nullopt; }
};

// A level as whole tenths of a dB, rounded to the nearest (the readings' grid).
std::int64_t LevelTenthsOf(double level);
