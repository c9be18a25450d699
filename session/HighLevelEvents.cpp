/*
 * Counts consecutive polls above the limit in m_run and copies the run into m_events once it
 * reaches m_minPolls. From then on the last element of m_events mirrors m_run until a reading at
 * or below the limit, a gap or Finish goes through EndRun, which closes that element and empties
 * the run. A shorter run leaves no trace.
 */
#include "HighLevelEvents.h"

#include <algorithm>

HighLevelEvents::HighLevelEvents(int minPolls, std::int64_t intervalMs)
    : m_minPolls(std::max(minPolls, 1)), m_intervalMs(intervalMs)
{
}

HighLevelEvents::Change HighLevelEvents::AddReading(std::int64_t pcMs, std::uint16_t level, std::uint16_t highLimit,
                                                    std::int64_t reading)
{
    if (level <= highLimit)
        return EndRun();
    if (m_run.polls == 0) {
        m_run.startMs = pcMs;
        m_run.firstReading = reading;
        m_run.lmax = level;
    }
    ++m_run.polls;
    m_run.lastReading = reading;
    m_run.lmax = std::max(m_run.lmax, level);
    // With an interval of 1000, a run from 10000 whose third poll comes at 12000 lasts 3000.
    m_run.durationMs = pcMs - m_run.startMs + m_intervalMs;
    if (m_run.polls < m_minPolls)
        return Change::None;
    m_run.open = true;
    if (m_run.polls == m_minPolls) {
        m_events.push_back(m_run);
        return Change::Started;
    }
    m_events.back() = m_run;
    return Change::Extended;
}

HighLevelEvents::Change HighLevelEvents::AddGap() { return EndRun(); }

HighLevelEvents::Change HighLevelEvents::Finish() { return EndRun(); }

HighLevelEvents::Change HighLevelEvents::EndRun()
{
    // The reset comes after wasEvent is taken, since it clears open too; m_events holds its own
    // copy.
    const bool wasEvent = m_run.open;
    m_run = HighLevelEvent{};
    if (!wasEvent)
        return Change::None;
    m_events.back().open = false;
    return Change::Ended;
}

std::vector<HighLevelEvent> FindHighLevelEvents(std::span<const HighLevelPoll> polls, int minPolls,
                                                std::int64_t intervalMs, bool keepLastOpen)
{
    HighLevelEvents events(minPolls, intervalMs);
    std::int64_t number = 0;
    for (const HighLevelPoll &poll : polls) {
        if (poll.gap)
            events.AddGap();
        else
            events.AddReading(poll.pcMs, poll.level, poll.highLimit, number);
        ++number;
    }
    if (!keepLastOpen)
        events.Finish();
    return events.Events();
}
