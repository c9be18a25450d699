#pragma once
// A monitoring session as the desktop program runs it: the session file (MonitorSession) fed
// from the polls of the live values, and the same records kept in memory for the live trend.
//
// The frame polls on its own timer (every 500 ms at the shortest); the session takes one poll
// per polling interval, the first that comes at or after each moment of its grid, so a session
// of 1 s holds a reading a second whatever the timer does. A poll it takes that brought nothing
// opens a gap (nothing is made up for it); the next reading ends it. Polls that cannot happen
// (the program disconnected, a download holds the line) are a gap too: the caller marks it.
//
// Once stopped, or once a write failed, the file is closed and nothing more is taken; the
// records and events stay for the view. One thread.

#include "HighLevelEvents.h"
#include "LiveRecords.h"
#include "MonitorSession.h"
#include "PollGrid.h"

#include <QString>
#include <cstdint>
#include <memory>

struct LiveValues;

class LiveMonitor
{
public:
    // Makes the session file and starts the grid at tickMs (a monotonic clock in ms): the first
    // poll from then on is taken. Nullptr with the reason in error when the file was refused.
    static std::unique_ptr<LiveMonitor> Start(const QString &path, const MonitorStart &start, std::int64_t tickMs,
                                              const MonitorCreateOptions &options, QString *error);

    enum class Taken {
        NotDue,  // between two moments of the grid: not part of the session
        Reading, // kept as a reading
        Gap,     // the instrument did not answer: a gap is open
        Failed,  // the file could not be written: the session has ended (ErrorText says why)
        Stopped, // the session is not running
    };
    // A poll that ended at tickMs (monotonic) and pcMs (the PC's clock, ms since 1970 UTC);
    // live holds what it brought when answered.
    Taken OnPoll(bool answered, const LiveValues &live, std::int64_t pcMs, std::int64_t tickMs);
    // No polls from pcMs on for a while (disconnected, downloading): a gap unless one is open.
    // False when the file could not be written (the session has ended).
    bool MarkGap(std::int64_t pcMs);
    // Ends the session at pcMs and closes the file; false when the end could not be written.
    bool Stop(std::int64_t pcMs);

    bool IsRunning() const { return m_running; }
    bool InGap() const { return m_session->InGap(); }
    std::int64_t ReadingCount() const { return m_session->ReadingCount(); }
    const LiveRecords &Records() const { return m_records; }
    const HighLevelEvents &Events() const { return m_session->Events(); }
    const MonitorStart &StartInfo() const { return m_start; }
    // The alarm limits in force, tenths of a dB: the last reading's, the programmed ones before.
    std::uint16_t LowLimit() const { return m_lowLimit; }
    std::uint16_t HighLimit() const { return m_highLimit; }
    QString Path() const { return m_session->Path(); }
    QString ErrorText() const { return m_session->ErrorText(); }

private:
    LiveMonitor(std::unique_ptr<MonitorSession> session, const MonitorStart &start, std::int64_t tickMs);
    Taken Fail();

    std::unique_ptr<MonitorSession> m_session;
    MonitorStart m_start;
    LiveRecords m_records;
    PollGrid m_grid;
    std::uint16_t m_lowLimit;
    std::uint16_t m_highLimit;
    bool m_running = true;
};
