#pragma once
// Runs the record download on a thread of its own and carries what the loop reports to the
// user-interface thread.
//
// Everything the worker thread reports goes into a mailbox under a mutex, and a queued signal
// wakes the user-interface thread to empty it: progress codes and texts never block the worker;
// a question or a warning does, until the user-interface thread has shown it and answered. The
// worker never touches a widget, and nothing is shared without the mutex or an atomic.
//
// Usage (user-interface thread):
//     auto *worker = new DownloadWorker(link, buffer, g_nDevType);
//     connect(worker, &DownloadWorker::Progress, frame, &CMainFrame::OnDownloadNotify);
//     worker->SetPrompts(ask, warn);
//     if (!worker->Start()) { ... the download never ran }
//     ... Progress(3, result) arrives: worker->Join();

#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"

#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

class InstrumentLink;

class DownloadWorker : public QObject, private DownloadObserver
{
    Q_OBJECT

public:
    // Starts a thread running body; a thread that is not joinable means it could not start.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
    // Shown on the user-interface thread for the worker: the stop question (true for OK) and
    // the warnings.
    using AskFn = std::function<bool(const QString &question)>;
    using WarnFn = std::function<void(const QString &message)>;

    // The loop reads through link into buffer for records of deviceType; both must outlive the
    // worker.
    DownloadWorker(InstrumentLink &link, std::span<std::uint8_t> buffer, int deviceType, QObject *parent = nullptr);
    // Abandons a download still running and waits for its thread.
    ~DownloadWorker() override;

    void SetPrompts(AskFn ask, WarnFn warn);
    // Replaces the pacing wait between block requests (tests skip or gate it).
    void SetPacingWait(DownloadLoop::PacingWait wait);

    // Starts the download thread (with starter when one is given); false when it could not be
    // started: then nothing runs and nothing will be reported.
    bool Start(const ThreadStarter &starter = {});
    // The progress dialog's cancel flag.
    void RequestCancel();
    // Waits for the thread to end; it ends right after its end notice.
    void Join();
    // Ends a running download without the user: a question is answered "stop", warnings are
    // not shown, a pacing wait is cut short. Then waits for the thread.
    void Abandon();

    // The thread starter used when none is given.
    static std::thread StartThread(std::function<void()> body);

Q_SIGNALS:
    // On the user-interface thread, in the order the loop reported them.
    void Progress(int code, int value);
    void TextChanged(const QString &text);
    // From the worker thread: the mailbox has something (queued to Drain).
    void Posted();

private:
    struct Message {
        enum class Kind { Notify, Text, Ask, Warn };
        Kind kind;
        int code = 0;
        int value = 0;
        QString text;
    };

    void Drain();
    void Answer(bool answer);
    void Post(Message message);
    // Posts a question or warning and waits for its answer; abandoned gives `otherwise`.
    bool PostAndWait(Message message, bool otherwise);
    void Body();

    // DownloadObserver, called on the worker thread.
    void Notify(int code, int value) override;
    void ProgressTextChanged(const QString &text) override;
    bool AskStop(const QString &question) override;
    void Warn(const QString &message) override;

    InstrumentLink &m_link;
    std::span<std::uint8_t> m_buffer;
    const int m_deviceType;
    DownloadProgress m_progress;
    DownloadLoop::PacingWait m_pacing;
    AskFn m_ask;
    WarnFn m_warn;
    std::thread m_thread;

    std::mutex m_mutex; // everything below
    std::condition_variable m_answered;
    std::deque<Message> m_mailbox;
    std::optional<bool> m_answer;
    bool m_abandoned = false;
    ManualResetEvent *m_pacingEvent = nullptr; // the loop's event during a pacing wait
};
