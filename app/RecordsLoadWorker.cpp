#include "RecordsLoadWorker.h"

#include "DownloadWorker.h"
#include "RecordsFile.h"

namespace {
// Progress is announced at most this many times a read.
constexpr std::int64_t kAnnouncements = 1000;
} // namespace

RecordsLoadWorker::RecordsLoadWorker(QString path, QObject *parent) : QObject(parent), m_path(std::move(path)) {}

RecordsLoadWorker::RecordsLoadWorker(QString path, RecordsFileKind kind, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_kind(kind)
{
}

RecordsLoadWorker::~RecordsLoadWorker()
{
    RequestCancel();
    Join();
}

bool RecordsLoadWorker::Start(const ThreadStarter &starter)
{
    if (m_thread.joinable() || IsDone())
        return false;
    auto body = [this] { Body(); };
    m_thread = starter ? starter(body) : DownloadWorker::StartThread(body);
    return m_thread.joinable();
}

void RecordsLoadWorker::RequestCancel() { m_cancel.store(true, std::memory_order_relaxed); }

void RecordsLoadWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool RecordsLoadWorker::Report(std::int64_t done, std::int64_t total)
{
    m_done.store(done, std::memory_order_relaxed);
    m_total.store(total, std::memory_order_relaxed);
    const std::int64_t shown = total > 0 ? done * kAnnouncements / total : 0;
    if (shown != m_lastShown) {
        m_lastShown = shown;
        Q_EMIT Progressed();
    }
    return !m_cancel.load(std::memory_order_relaxed);
}

void RecordsLoadWorker::Body()
{
    // A record file is read into a buffer of the worker's: the frame's download buffer takes it
    // on the user-interface thread, once the read is done.
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    RecordSet records;
    QString reason;
    QString warning;
    const RecordsLoadProgress progress = [this](std::int64_t done, std::int64_t total) { return Report(done, total); };
    const bool ok = m_kind ? LoadRecordsFile(m_path, *m_kind, records, &reason, &warning, buffer, progress)
                           : LoadRecordsFile(m_path, records, &reason, &warning, buffer, progress);
    const bool recording = ok && !records.IsSession();
    m_ok = ok;
    // A read that failed after a cancel was asked for was stopped by it (or would have been).
    m_cancelled = !ok && m_cancel.load(std::memory_order_relaxed);
    m_reason = m_cancelled ? QString() : reason;
    m_warning = warning;
    if (recording)
        m_buffer = std::move(buffer);
    m_records = std::move(records);
    m_finished.store(true, std::memory_order_release);
    Q_EMIT Finished();
}
