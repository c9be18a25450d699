#include "CliSurveyTrendRecords.h"

#include <utility>

CliSurveyTrendRecords::CliSurveyTrendRecords(int interval, TimeSpanSet excluded, bool sourceBreaks)
    : m_interval(interval), m_sourceBreaks(sourceBreaks), m_excluded(std::move(excluded))
{
}

void CliSurveyTrendRecords::Restart()
{
    m_last.reset();
    m_lastSource.reset();
    m_inRun = false;
}

void CliSurveyTrendRecords::Add(const MonitorRecord &record, std::size_t source, const Put &put)
{
    const std::optional<MonitorRecord> before = m_last;
    m_last = record;
    if (!record.gap) {
        // Another source's reading: a break after the last reading, a gap being one already.
        if (m_sourceBreaks && before && m_lastSource && *m_lastSource != source && !before->gap) {
            MonitorRecord brk = *before;
            brk.gap = true;
            brk.intervalBreak = false;
            brk.time = before->time + m_interval;
            // It is no exclusion's break: a run of excluded readings after it has one of its own.
            put(brk);
            m_inRun = false;
        }
        m_lastSource = source;
    }
    PutOut(record, put);
}

void CliSurveyTrendRecords::PutOut(const MonitorRecord &record, const Put &put)
{
    if (record.gap) {
        // A source's own gap stays, so that its length still ends at the next reading.
        put(record);
        m_inRun = false;
        return;
    }
    // As SurveyMarkBitsOf places them: readings in time order, t * 1000 within [from, to).
    if (!m_excluded.Contains(record.time)) {
        put(record);
        m_inRun = false;
    } else if (!m_inRun) {
        MonitorRecord brk = record;
        brk.gap = true;
        brk.intervalBreak = true;
        put(brk);
        m_inRun = true;
    }
}
