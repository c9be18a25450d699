#pragma once
// Writes a cable trace while it is recorded. The trace grows in the writing rule's hidden
// temporary beside its target, one event a write, so each event reaches the file as it
// happens (after a crash the temporary is a readable trace up to its last event); Finish adds
// the end line and puts the trace in place through the writing rule.
//
// A trace that reaches its size limit ends there with an end line that says so; later events
// are not written. A write that fails ends the recording: Finish then reports the failure and
// the target is left as it was.
//
// Thread-safe: the bridge's calls come from the download worker or the user-interface
// thread, the watcher's notices from the user-interface thread. Each event is stamped when it
// is written, under the lock, so the time stamps of the file never go back.

#include "SafeFileWriter.h"
#include "TraceEvent.h"
#include "TraceReader.h"

#include <QString>
#include <chrono>
#include <mutex>

class TraceRecorder
{
public:
    static constexpr std::int64_t kDefaultLimitBytes = std::int64_t(64) << 20;
    static constexpr std::int64_t kMinLimitBytes = 4096;
    static constexpr std::int64_t kMaxLimitBytes = TraceReader::kMaxTraceBytes;

    // limitBytes is kept within kMinLimitBytes..kMaxLimitBytes. others: files the trace must
    // not be (the writing rule's inputs).
    explicit TraceRecorder(const QString &path, std::int64_t limitBytes = kDefaultLimitBytes, const QStringList &others = {});
    ~TraceRecorder(); // a trace not finished is finished here, its result unheard

    // Makes the temporary and writes the header; bridge names the bridge ("ch9326",
    // "sim:seed=7"). False with a reason when the target is refused or cannot be written.
    bool Start(const QString &bridge, QString *error);

    // Microseconds since the trace began, on the steady clock the time stamps use.
    std::int64_t NowUs() const;
    // Writes one event, its time stamped now (the event's own timeUs is not used).
    void Record(TraceEvent event);

    // The end line, then the trace in place. False with a reason when the trace could not be
    // written (the target is left as it was).
    bool Finish(QString *error);

    QString Path() const { return m_path; }
    QString TemporaryPath() const;
    std::int64_t Events() const;
    bool Full() const;

    // The header's "program" line: the program's name and version.
    static QString ProgramText();
    // The header's "platform" line: system, kernel, processor.
    static QString PlatformText();

private:
    bool WriteLocked(const QByteArray &line);

    const QString m_path;
    const std::int64_t m_limit;
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_mutex;
    SafeFileWriter m_writer;
    bool m_open = false;
    bool m_full = false;     // the size limit ended it
    bool m_failed = false;   // a write failed
    bool m_finished = false;
    std::int64_t m_written = 0;
    std::int64_t m_events = 0;
    std::int64_t m_lastUs = 0;
};
