#pragma once
// Builds a ReportDigest from the records of a survey in their order: its readings, its gaps (a
// session's records without a reading) and the breaks a survey's exclusions left (readings left
// out: they end a gap as a reading does, and are no time without readings). Pure.

#include "ReportDigest.h"
#include "SurveyReadings.h"

#include <cstddef>

class ReportDigestBuilder
{
public:
    // listedGaps: how many gaps the digest lists (all are counted).
    ReportDigestBuilder(const AssessmentPeriods &periods, TimeBase base, std::size_t listedGaps);

    // seconds: the time the reading covers, its file's interval.
    void AddReading(std::int64_t time, float level, AlarmLimits limits, int seconds);
    void AddGap(std::int64_t time);
    void AddBreak(std::int64_t time);

    ReportDigest Finish();

private:
    void EndGaps(std::int64_t time);

    std::size_t m_listedGaps;
    ReportDigest m_digest;
    ReportDayLevels m_days;
    std::optional<std::int64_t> m_runStart; // the first gap of those waiting for a reading
    std::size_t m_waiting = 0;              // listed gaps waiting for it, the last ones listed
};

// The digest of a survey held whole, each reading counted against the limits of limits (steps by
// the readings' places, the gaps left out).
ReportDigest DigestSurvey(const SurveyReadings &survey, const AlarmLimitSteps &limits, const AssessmentPeriods &periods,
                          std::size_t listedGaps);
