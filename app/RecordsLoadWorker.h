#pragma once
// Reads a record file or a monitoring session on a thread of its own, so that a year of
// readings (half a minute's worth of SQLite rows at worst) never freezes the window.
//
// The worker reads into a record set of its own; nothing of the frame is touched off the
// user-interface thread. How far it has come is kept in atomics and announced by a queued
// signal a few hundred times at most; the end is announced once. A cancel is seen at the next
// progress step of the read (every MonitorFile::kProgressStep records). The destructor cancels
// a read still running and waits for its thread.
//
// Usage (user-interface thread):
//     auto worker = std::make_unique<RecordsLoadWorker>(path);
//     connect(worker.get(), &RecordsLoadWorker::Finished, frame, &CMainFrame::OnRecordsLoaded);
//     if (!worker->Start()) { ... nothing runs, nothing will be announced }
//     ... Finished arrives and worker->IsDone(): worker->Join(), then TakeRecords() and the rest.

#include "RecordSet.h"
#include "RecordsFile.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class RecordsLoadWorker : public QObject
{
    Q_OBJECT

public:
    // Starts a thread running body; a thread that is not joinable means it could not start.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    explicit RecordsLoadWorker(QString path, QObject *parent = nullptr);
    // A file whose kind the caller has told (RecordsFileKindOf): the read does not tell it again.
    RecordsLoadWorker(QString path, RecordsFileKind kind, QObject *parent = nullptr);
    ~RecordsLoadWorker() override;

    // Starts the read (with starter when one is given); false when no thread could be started.
    bool Start(const ThreadStarter &starter = {});
    // Asks the read to stop at its next step; it then ends as cancelled.
    void RequestCancel();
    // Waits for the thread to end; it ends right after Finished.
    void Join();

    const QString &Path() const { return m_path; }
    // Safe from any thread: records read so far and expected (0 before the first count), and
    // whether the read has ended.
    std::int64_t Done() const { return m_done.load(std::memory_order_relaxed); }
    std::int64_t Total() const { return m_total.load(std::memory_order_relaxed); }
    bool IsDone() const { return m_finished.load(std::memory_order_acquire); }

    // After the end (IsDone, then Join), on the user-interface thread: whether the file was read,
    // whether it was stopped by a cancel, the reason and the warning as LoadRecordsFile gives
    // them, the record file's bytes (a recording's; empty for a session), and the records.
    bool Succeeded() const { return m_ok; }
    bool Cancelled() const { return m_cancelled; }
    const QString &Reason() const { return m_reason; }
    const QString &Warning() const { return m_warning; }
    const std::vector<std::uint8_t> &RecordingBytes() const { return m_buffer; }
    RecordSet TakeRecords() { return std::move(m_records); }

Q_SIGNALS:
    // From the worker thread, queued to the receiver's: the counts moved on (read them with
    // Done and Total), and the read ended.
    void Progressed();
    void Finished();

private:
    void Body();
    bool Report(std::int64_t done, std::int64_t total);

    const QString m_path;
    const std::optional<RecordsFileKind> m_kind;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<std::int64_t> m_done{0};
    std::atomic<std::int64_t> m_total{0};
    std::int64_t m_lastShown = -1; // the worker thread's: the thousandth last announced

    // Written by the worker thread before m_finished is set; read after it (and Join).
    bool m_ok = false;
    bool m_cancelled = false;
    QString m_reason;
    QString m_warning;
    std::vector<std::uint8_t> m_buffer;
    RecordSet m_records;
};
