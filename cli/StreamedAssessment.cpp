/*
 * Feeds each reading of a survey to the accumulators the options ask for and gathers their
 * results. The constructor decides which exist; Add and Result skip the others, so an assessment
 * not asked for stays at its default in the result.
 */
#include "StreamedAssessment.h"

StreamedAssessment::StreamedAssessment(const CliAssessOptions &options, const AssessmentPeriods &periods,
                                       const ParamBlock &params, TimeBase base)
    : m_base(base)
{
    // The weighting and speed the survey's readings were taken with, as AssessmentReadingsOfSurvey
    // reads them.
    const LevelWeighting weighting = params.weighting == 0 ? LevelWeighting::A : LevelWeighting::C;
    if (options.limits)
        m_limits.emplace(*options.limits, periods, base, weighting);
    if (options.occupational)
        m_occupational.emplace(weighting, params.sampleSpeed == 0);
}

void StreamedAssessment::Add(std::int64_t time, float level, int seconds)
{
    if (m_limits)
        m_limits->Add(time, level, seconds);
    // Takes no time: only the level and how long it lasted count here.
    if (m_occupational)
        m_occupational->Add(level, seconds);
}

StatsAssessment StreamedAssessment::Result() const
{
    StatsAssessment a;
    a.base = m_base;
    if (m_limits)
        a.limits = m_limits->Result();
    if (m_occupational)
        a.occupational = m_occupational->Result();
    return a;
}
