/*
 * Feeds each poll of a running session to the session file first and to the in-memory records only
 * once the file took it, so the live trend holds nothing the file refused. A refused write goes
 * through Fail, which ends the session for good: nothing here sets m_running again.
 */
#include "LiveMonitor.h"

#include "LiveValues.h"
#include "MonitorReading.h"

std::unique_ptr<LiveMonitor> LiveMonitor::Start(const QString &path, const MonitorStart &start, std::int64_t tickMs,
                                                const MonitorCreateOptions &options, QString *error)
{
    std::unique_ptr<MonitorSession> session = MonitorSession::Create(path, start, options, error);
    if (!session)
        return nullptr;
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<LiveMonitor>(new LiveMonitor(std::move(session), start, tickMs));
}

LiveMonitor::LiveMonitor(std::unique_ptr<MonitorSession> session, const MonitorStart &start, std::int64_t tickMs)
    : m_session(std::move(session)),
      m_start(start),
      m_grid(tickMs, start.pollInterval),
      m_lowLimit(start.params.alarmLow),
      m_highLimit(start.params.alarmHigh)
{
}

LiveMonitor::Taken LiveMonitor::Fail()
{
    m_running = false;
    m_session->Close(0); // refused after a failure; it only lets the database go
    return Taken::Failed;
}

LiveMonitor::Taken LiveMonitor::OnPoll(bool answered, const LiveValues &live, std::int64_t pcMs, std::int64_t tickMs)
{
    if (!m_running)
        return Taken::Stopped;
    if (!m_grid.Take(tickMs))
        return Taken::NotDue;
    if (!answered) {
        // Asked before MarkGap opens the gap: three unanswered polls in a row call the file three
        // times but add one gap to m_records.
        const bool opens = !m_session->InGap();
        if (!m_session->MarkGap(pcMs))
            return Fail();
        if (opens)
            m_records.AddGap(pcMs);
        return Taken::Gap;
    }
    const MonitorReading reading = MonitorReadingOf(live, pcMs);
    if (!m_session->Append(reading))
        return Fail();
    m_records.AddReading(pcMs, reading.level, {reading.lowLimit, reading.highLimit});
    m_lowLimit = reading.lowLimit;
    m_highLimit = reading.highLimit;
    return Taken::Reading;
}

bool LiveMonitor::MarkGap(std::int64_t pcMs)
{
    if (!m_running)
        return false;
    // Without this, a second call would add the same gap to m_records twice.
    if (m_session->InGap())
        return true;
    if (!m_session->MarkGap(pcMs)) {
        Fail();
        return false;
    }
    m_records.AddGap(pcMs);
    return true;
}

bool LiveMonitor::Stop(std::int64_t pcMs)
{
    // Also true after a failed write, which was reported when it happened.
    if (!m_running)
        return true;
    // Cleared first, so a failed Close still leaves the session stopped.
    m_running = false;
    return m_session->Close(pcMs);
}
