#include "SurveyFigures.h"

namespace {

SurveyKindFigures KindFigures(const KeptReadings &readings, std::span<const std::uint8_t> bits, std::uint8_t kind,
                              int interval, const AssessmentPeriods &periods)
{
    const KeptReadings in = SurveyReadingsWhere(readings, bits, kind);
    SurveyKindFigures figures;
    figures.count = int(in.times.size());
    figures.seconds = std::int64_t(figures.count) * interval;
    figures.stats = ComputeNoiseStats(in.times, in.levels, interval, in.limits, periods, in.base);
    return figures;
}

} // namespace

SurveyFigures ComputeSurveyFigures(const KeptReadings &readings, int interval, std::span<const SurveySpan> spans,
                                   const AssessmentPeriods &periods)
{
    SurveyFigures f;
    f.bits = SurveyMarkBitsOf(readings.times, spans);
    f.counted = SurveyReadingsWhere(readings, f.bits, 0);
    f.excludedCount = int(readings.times.size() - f.counted.times.size());
    f.excludedSeconds = std::int64_t(f.excludedCount) * interval;
    f.residual = KindFigures(readings, f.bits, SurveyMarkBit::kResidual, interval, periods);
    f.specific = KindFigures(readings, f.bits, SurveyMarkBit::kSpecific, interval, periods);
    return f;
}
