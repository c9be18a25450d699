#pragma once
// Reads a cable trace as outside input: the magic line, the header, then the events one by
// one, handed to the caller as they are read so that nothing but what the caller keeps stays
// in memory. The file, each line, the byte runs and the number of events are bounded
// (TraceFormat), time stamps may not go back, and a refusal names the line.
//
// A trace that a crash cut short is read up to its last whole line: a last line without its
// line end is left out (Cut() tells), and a trace without its end line is read as far as it
// goes (Ended() tells).

#include "TraceEvent.h"

#include <QString>
#include <functional>

struct TraceHeader {
    QString program;
    QString platform;
    QString bridge;
    QString started;
    QString holds;
};

class TraceReader
{
public:
    // Called for each event with its line number (1 is the magic line); false stops the
    // reading with the caller's error.
    using EventSink = std::function<bool(const TraceEvent &event, int line, QString *error)>;

    // Reads path. False with a one-line reason ("line 12: ...") when it cannot be read, is
    // not a trace, breaks a bound, or the sink refused an event.
    bool Read(const QString &path, const EventSink &sink, QString *error);

    const TraceHeader &Header() const { return m_header; }
    std::int64_t Events() const { return m_events; }
    bool Ended() const { return m_ended; }
    QString EndReason() const { return m_endReason; }
    bool Cut() const { return m_cut; }

    static constexpr std::int64_t kMaxTraceBytes = std::int64_t(256) << 20;

private:
    TraceHeader m_header;
    std::int64_t m_events = 0;
    bool m_ended = false;
    QString m_endReason;
    bool m_cut = false;
};
