/*
 * Divides a survey's readings by their marks, and rebuilds its record series with gaps where a
 * curve must not run on. The figures work on readings alone: spans become bits, and each set of
 * figures is computed from the readings its bits let through. The two rebuilding functions walk
 * the records, gaps among them, with cursors into the rising lists of places, and write the gaps
 * at their new places in the output.
 */
#include "SurveyFigures.h"

namespace {

SurveyKindFigures KindFigures(const KeptReadings &readings, std::span<const std::uint8_t> bits, std::uint8_t kind,
                              int interval, const AssessmentPeriods &periods)
{
    const KeptReadings in = SurveyReadingsWhere(readings, bits, kind);
    SurveyKindFigures figures;
    figures.count = int(in.times.size());
    figures.seconds = KeptSeconds(in, interval);
    figures.stats = ComputeNoiseStats(in.times, in.levels, interval, in.limits, periods, in.base, in.intervals);
    return figures;
}

} // namespace

// The counted readings include the residual and specific ones, so those two are subsets of the
// count, not shares beside it; a reading marked as both enters both unless it is excluded.
SurveyFigures ComputeSurveyFigures(const KeptReadings &readings, int interval, std::span<const SurveySpan> spans,
                                   const AssessmentPeriods &periods)
{
    SurveyFigures f;
    f.bits = SurveyMarkBitsOf(readings.times, spans);
    f.counted = SurveyReadingsWhere(readings, f.bits, 0);
    f.excludedCount = int(readings.times.size() - f.counted.times.size());
    f.excludedSeconds = KeptSeconds(readings, interval) - KeptSeconds(f.counted, interval);
    f.residual = KindFigures(readings, f.bits, SurveyMarkBit::kResidual, interval, periods);
    f.specific = KindFigures(readings, f.bits, SurveyMarkBit::kSpecific, interval, periods);
    return f;
}

SurveyReadings SurveyWithSourceBreaks(const SurveyReadings &survey)
{
    if (survey.sourceStarts.empty())
        return survey;
    SurveyReadings out = survey;
    out.times.clear();
    out.levels.clear();
    out.gaps.clear();
    out.breaks.clear();
    out.sourceStarts.clear();
    out.limits.clear();
    AlarmLimitCursor limits(survey.limits);
    std::size_t gap = 0, brk = 0, start = 0;
    const auto put = [&](std::size_t i, std::int64_t time) {
        if (!survey.limits.empty())
            AppendLimits(out.limits, int(out.times.size()), limits.At(int(i)));
        out.times.push_back(time);
        out.levels.push_back(survey.levels[i]);
    };
    for (std::size_t i = 0; i < survey.times.size(); ++i) {
        if (start < survey.sourceStarts.size() && std::size_t(survey.sourceStarts[start]) == i) {
            ++start;
            const bool gapBefore = !out.gaps.empty() && std::size_t(out.gaps.back()) + 1 == out.times.size();
            if (i > 0 && !gapBefore) {
                // The gap takes the last reading's limits and level: it draws nothing, and the
                // limit lines step only where the next source's own do.
                out.gaps.push_back(int(out.times.size()));
                // With an interval of 1, records at 100, 101 and 500 whose second source starts at
                // place 2 become 100, 101, 102 (the gap) and 500: gaps holds 2 and the source
                // start moves to 3.
                put(i - 1, survey.times[i - 1] + survey.interval);
            }
            out.sourceStarts.push_back(int(out.times.size()));
        }
        const bool isGap = gap < survey.gaps.size() && std::size_t(survey.gaps[gap]) == i;
        if (isGap) {
            ++gap;
            out.gaps.push_back(int(out.times.size()));
            // breaks is looked at only on a gap and its cursor moves only on a match, so it must
            // list places that gaps also lists, in rising order.
            if (brk < survey.breaks.size() && std::size_t(survey.breaks[brk]) == i) {
                ++brk;
                out.breaks.push_back(int(out.times.size()));
            }
        }
        put(i, survey.times[i]);
    }
    return out;
}

SurveyReadings SurveyWithoutExcluded(const SurveyReadings &survey, std::span<const std::uint8_t> bits)
{
    // sourceStarts stays empty here, so SurveyWithSourceBreaks would return this result unchanged:
    // where both are wanted, that one has to run first.
    SurveyReadings out;
    out.sources = survey.sources;
    out.repeated = survey.repeated;
    out.params = survey.params;
    out.interval = survey.interval;
    out.base = survey.base;
    AlarmLimitCursor limits(survey.limits);
    std::size_t gap = 0, reading = 0, kept = 0;
    bool inRun = false; // the last record put out is the break of a run of excluded readings
    const auto put = [&](std::size_t i) {
        if (!survey.limits.empty())
            AppendLimits(out.limits, int(out.times.size()), limits.At(int(i)));
        out.times.push_back(survey.times[i]);
        out.levels.push_back(survey.levels[i]);
        if (i < survey.intervals.size())
            out.intervals.push_back(survey.intervals[i]);
    };
    for (std::size_t i = 0; i < survey.times.size(); ++i) {
        if (gap < survey.gaps.size() && std::size_t(survey.gaps[gap]) == i) {
            // The source's own gap stays as it was, so that its length still ends at the
            // source's next reading: a run of excluded readings after it gets a break of its own.
            ++gap;
            // A break between sources stays one.
            while (kept < survey.breaks.size() && std::size_t(survey.breaks[kept]) < i)
                ++kept;
            if (kept < survey.breaks.size() && std::size_t(survey.breaks[kept]) == i)
                out.breaks.push_back(int(out.times.size()));
            out.gaps.push_back(int(out.times.size()));
            put(i);
            inRun = false;
            continue;
        }
        // Gaps have no entry in bits, so readings are counted apart from i: after one gap, record
        // 3 is looked up at bits[2]. A reading beyond the end of bits is kept.
        const bool excluded = reading < bits.size() && (bits[reading] & SurveyMarkBit::kExcluded) != 0;
        ++reading;
        if (!excluded) {
            put(i);
            inRun = false;
        } else if (!inRun) {
            // Only the run's first reading is put out, as the gap: of readings at 10, 11, 12 and
            // 13 with 11 and 12 excluded, 10, 11 and 13 remain, and place 1 is in both gaps and
            // breaks.
            out.gaps.push_back(int(out.times.size()));
            out.breaks.push_back(int(out.times.size()));
            put(i);
            inRun = true;
        }
    }
    return out;
}
