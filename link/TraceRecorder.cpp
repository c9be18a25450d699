/*
 * Records events to a trace file while the program runs. Start opens the writer and writes the
 * header, Record stamps and appends one line per event, and Finish adds the end line and commits;
 * the destructor calls Finish if it is still due. Flags for open, finished, full and failed decide
 * what a call may still do, and m_mutex guards them together with the writer. Events that come
 * before Start or after Finish are dropped silently.
 */
#include "TraceRecorder.h"

#include <QFile>

#include "TraceFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <algorithm>

namespace {

// Room kept for the end line, so that a trace at its limit can still say so.
constexpr std::int64_t kEndLineRoom = 96;

const QString kHolds = QStringLiteral(
    "every byte sent to and from the instrument, its serial number and test name among them");

} // namespace

// A limit out of range is moved to the nearer bound, not refused. Time stamps count from here, not
// from Start.
TraceRecorder::TraceRecorder(const QString &path, std::int64_t limitBytes, const QStringList &others)
    : m_path(path), m_limit(std::clamp(limitBytes, kMinLimitBytes, kMaxLimitBytes)), m_start(std::chrono::steady_clock::now()),
      m_writer(path, others)
{
    m_writer.KeepTemporaryOnFailure(); // what was recorded is worth sending even so
}

TraceRecorder::~TraceRecorder()
{
    // The flags are read without the mutex, so no other thread may still be using the recorder by
    // now.
    if (m_open && !m_finished)
        Finish(nullptr);
}

QString TraceRecorder::ProgramText()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QStringLiteral("orvelin");
    return name + QLatin1Char(' ') + QLatin1String(ORV_VERSION);
}

QString TraceRecorder::PlatformText()
{
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

bool TraceRecorder::Start(const QString &bridge, QString *error)
{
    std::lock_guard lock(m_mutex);
    if (!m_writer.Open()) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(m_path, m_writer.ErrorText());
        return false;
    }
    m_open = true;
    const QString started = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    QByteArray header = TraceFormat::MagicLine() + '\n';
    header += TraceFormat::HeaderLine(QStringLiteral("program"), ProgramText());
    header += TraceFormat::HeaderLine(QStringLiteral("platform"), PlatformText());
    header += TraceFormat::HeaderLine(QStringLiteral("bridge"), bridge.isEmpty() ? QStringLiteral("ch9326") : bridge);
    header += TraceFormat::HeaderLine(QStringLiteral("started"), started);
    header += TraceFormat::HeaderLine(QStringLiteral("holds"), kHolds);
    if (!WriteLocked(header)) {
        m_writer.Cancel();
        // The constructor told the writer to keep its temporary on failure, which here would leave
        // behind a header at most.
        if (!m_writer.KeptTemporary().isEmpty())
            QFile::remove(m_writer.KeptTemporary()); // nothing recorded yet
        // Keeps the destructor from calling Finish on a trace that never began.
        m_open = false;
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(m_path, m_writer.ErrorText());
        return false;
    }
    return true;
}

std::int64_t TraceRecorder::NowUs() const
{
    // The steady clock does not jump when the system time is set.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
}

// Takes no lock itself: the caller must hold m_mutex. A failure sets m_failed, after which Record
// drops what it gets and Finish does not commit.
bool TraceRecorder::WriteLocked(const QByteArray &line)
{
    if (!m_writer.Write(line)) {
        m_failed = true;
        return false;
    }
    m_written += line.size();
    return true;
}

void TraceRecorder::Record(TraceEvent event)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || m_finished || m_full || m_failed)
        return;
    // Replaces whatever time the caller put in. It is taken under the lock so that lines stand in
    // time order, and max keeps it from going back, which TraceReader would refuse.
    event.timeUs = std::max(NowUs(), m_lastUs);
    m_lastUs = event.timeUs;
    const QByteArray line = TraceFormat::FormatEvent(event);
    // With a limit of 1000000 and 999850 bytes written, a 60-byte line plus the 96 kept back makes
    // 1000006, so the end line is written in its place.
    if (m_written + line.size() + kEndLineRoom > m_limit) {
        TraceEvent end;
        end.timeUs = event.timeUs;
        end.text = QStringLiteral("size-limit-%1-bytes").arg(m_limit);
        if (WriteLocked(TraceFormat::FormatEvent(end)))
            ++m_events;
        // Also keeps Finish from adding a second end line, which TraceReader would refuse.
        m_full = true;
        return;
    }
    if (WriteLocked(line))
        ++m_events;
}

bool TraceRecorder::Finish(QString *error)
{
    std::lock_guard lock(m_mutex);
    // A repeated call does nothing but tell again whether the recording succeeded.
    if (!m_open || m_finished)
        return !m_failed;
    m_finished = true;
    if (!m_full && !m_failed) {
        TraceEvent end;
        end.timeUs = std::max(NowUs(), m_lastUs);
        end.text = QStringLiteral("stopped");
        if (WriteLocked(TraceFormat::FormatEvent(end)))
            ++m_events;
    }
    // After a failed write Commit is not even tried.
    if (m_failed || !m_writer.Commit()) {
        m_failed = true;
        if (error != nullptr) {
            *error = QStringLiteral("%1: %2").arg(m_path, m_writer.ErrorText());
            if (!m_writer.KeptTemporary().isEmpty())
                *error += QStringLiteral("; what was recorded is kept in %1").arg(m_writer.KeptTemporary());
        }
        m_writer.Cancel();
        return false;
    }
    return true;
}

QString TraceRecorder::TemporaryPath() const
{
    std::lock_guard lock(m_mutex);
    return m_writer.TemporaryPath();
}

// Includes the end line once written, as the count in TraceReader does.
std::int64_t TraceRecorder::Events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

// A full trace still needs Finish, or the destructor, to be committed.
bool TraceRecorder::Full() const
{
    std::lock_guard lock(m_mutex);
    return m_full;
}
