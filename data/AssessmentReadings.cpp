/*
 * Gives the assessment rules one view of a survey's readings, decides which of them count and sums
 * their energy into an Leq. PrepareCounted applies the counting rule once and leaves flags that
 * Counted then reads; without flags Counted falls back to CountedByRule. Energies are relative to
 * a reference level, so LeqSum::Leq must be given the same reference its energies were taken
 * against.
 */
#include "AssessmentReadings.h"

#include "SurveyReadings.h"

#include <algorithm>
#include <cmath>

bool AssessmentReadings::CountedByRule(std::size_t i) const
{
    if (IntervalAt(i) <= 0 || std::isnan(levels[i]))
        return false;
    if (!excluded.Empty() && excluded.Contains(times[i]))
        return false;
    return !excludedAt || !excludedAt(i);
}

AssessmentReadings AssessmentReadingsOfSurvey(const KeptReadings &kept, const SurveyReadings &survey)
{
    AssessmentReadings r;
    r.times = kept.times;
    r.levels = kept.levels;
    r.intervals = kept.intervals;
    r.interval = survey.interval;
    r.base = survey.base;
    r.weighting = survey.params.weighting == 0 ? LevelWeighting::A : LevelWeighting::C;
    // Fast where any source that gave readings took them Fast (these rules expect Slow).
    r.fast = survey.params.sampleSpeed == 0;
    for (const SurveySource &source : survey.sources)
        if (source.keptCount > 0 && source.params.sampleSpeed == 0)
            r.fast = true;
    return r;
}

const char *LeqName(LevelWeighting weighting) { return weighting == LevelWeighting::C ? "LCeq" : "LAeq"; }

void PrepareCounted(AssessmentReadings &r, std::vector<std::uint8_t> &flags)
{
    // The old view goes first: it may point into flags, whose storage assign can replace.
    r.countedFlags = {};
    r.loudest.reset();
    const std::size_t n = r.Count();
    flags.assign(n, 0);
    std::optional<double> loudest;
    for (std::size_t i = 0; i < n; ++i)
        if (r.CountedByRule(i)) {
            flags[i] = 1;
            if (!loudest || r.levels[i] > *loudest)
                loudest = r.levels[i];
        }
    r.countedFlags = flags;
    r.loudest = loudest;
}

std::optional<double> LoudestCounted(const AssessmentReadings &r)
{
    // With flags in place loudest is already worked out, and none there means that nothing counts.
    if (!r.countedFlags.empty() || r.Count() == 0)
        return r.loudest;
    std::optional<double> loudest;
    for (std::size_t i = 0, n = r.Count(); i < n; ++i)
        if (r.Counted(i) && (!loudest || r.levels[i] > *loudest))
            loudest = r.levels[i];
    return loudest;
}

double RelativeLevelEnergy(double level, double ref) { return std::exp((level - ref) * (std::log(10.0) / 10.0)); }

std::optional<double> LeqSum::Leq(double ref) const
{
    // Without energy the logarithm has no finite value; the negated comparison turns a NaN away
    // too.
    if (seconds <= 0 || !(energy > 0.0))
        return std::nullopt;
    return ref + 10.0 * std::log10(energy / double(seconds));
}

void RunningLeqSum::Add(double level, int readingSeconds)
{
    if (!ref || level > *ref) {
        // Moves the sum to the louder reference: from 60 to 70 dB it is multiplied by 0.1.
        if (ref)
            sum.energy *= RelativeLevelEnergy(*ref, level);
        ref = level;
    }
    sum.Add(RelativeLevelEnergy(level, *ref), readingSeconds);
}

std::int64_t LevelTenthsOf(double level)
{
    // The clamp keeps the rounded value within 64 bits; 54.26 gives 543.
    return static_cast<std::int64_t>(std::llround(std::clamp(level * 10.0, -1e15, 1e15)));
}
