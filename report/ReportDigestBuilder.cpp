/*
 * Builds a digest in one pass over records given in order. Gaps stay open until a reading or a
 * break calls EndGaps, which gives them their length; readings also go on to the table of days.
 * DigestSurvey feeds a whole survey through the same builder, and Finish comes last, as it moves
 * the digest out.
 */
#include "ReportDigestBuilder.h"

#include <algorithm>

ReportDigestBuilder::ReportDigestBuilder(const AssessmentPeriods &periods, TimeBase base, std::size_t listedGaps)
    : m_listedGaps(listedGaps), m_days(periods, base)
{
}

void ReportDigestBuilder::EndGaps(std::int64_t time)
{
    if (!m_runStart)
        return;
    // Counts the run once from its first gap: gaps at 100 and 160 ended at 220 add 120 s, while
    // the listed ones get 120 and 60. A clock set back gives 0, not a negative time.
    m_digest.gapSeconds += std::max<std::int64_t>(time - *m_runStart, 0);
    for (std::size_t g = m_digest.gaps.size() - m_waiting; g < m_digest.gaps.size(); ++g)
        m_digest.gaps[g].seconds = std::max<std::int64_t>(time - m_digest.gaps[g].start, 0);
    m_runStart.reset();
    m_waiting = 0;
}

void ReportDigestBuilder::AddReading(std::int64_t time, float level, AlarmLimits limits, int seconds)
{
    EndGaps(time);
    ReportDigest &d = m_digest;
    if (d.limitChanges.empty() || !(d.limitChanges.back().limits == limits)) {
        // The reading's place is the count before it is raised below, so this has to come first.
        AppendLimits(d.limits, int(d.readings), limits);
        d.limitChanges.push_back({time, limits});
    }
    d.firstTime = d.firstTime ? std::min(*d.firstTime, time) : time;
    d.lastTime = d.lastTime ? std::max(*d.lastTime, time) : time;
    ++d.readings;
    m_days.Add(time, level, seconds);
}

void ReportDigestBuilder::AddGap(std::int64_t time)
{
    ++m_digest.gapCount;
    if (!m_runStart)
        m_runStart = time;
    // Past the listed number a gap is still counted and timed through m_runStart, but has no entry
    // waiting for an end.
    if (m_digest.gaps.size() < m_listedGaps) {
        m_digest.gaps.push_back({time, std::nullopt});
        ++m_waiting;
    }
}

void ReportDigestBuilder::AddBreak(std::int64_t time) { EndGaps(time); }

ReportDigest ReportDigestBuilder::Finish()
{
    m_digest.gapOpen = m_runStart.has_value();
    m_digest.days = m_days.Rows();
    return std::move(m_digest);
}

ReportDigest DigestSurvey(const SurveyReadings &survey, const AlarmLimitSteps &limits, const AssessmentPeriods &periods,
                          std::size_t listedGaps)
{
    ReportDigestBuilder builder(periods, survey.base, listedGaps);
    const std::size_t n = std::min(survey.times.size(), survey.levels.size());
    std::vector<bool> isGap(n, false), isBreak(n, false);
    // Places outside the records are skipped rather than written past the end of the marks.
    for (const int g : survey.gaps)
        if (g >= 0 && std::size_t(g) < n)
            isGap[std::size_t(g)] = true;
    for (const int b : survey.breaks)
        if (b >= 0 && std::size_t(b) < n)
            isBreak[std::size_t(b)] = true;
    AlarmLimitCursor cursor(limits);
    int reading = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A record marked as both break and gap counts as a break. Neither moves the reading's
        // place on, which keeps the limit steps aligned.
        if (isBreak[i])
            builder.AddBreak(survey.times[i]);
        else if (isGap[i])
            builder.AddGap(survey.times[i]);
        else
            builder.AddReading(survey.times[i], survey.levels[i], cursor.At(reading++),
                               i < survey.intervals.size() ? survey.intervals[i] : survey.interval);
    }
    return builder.Finish();
}
