/*
 * Runs a DownloadLoop on a thread of its own and carries its reports to the thread this object
 * lives in. The loop's callbacks put messages into a mailbox guarded by m_mutex and emit Posted,
 * whose queued connection runs Drain on the other side. Questions and warnings also block the
 * worker until Answer or Abandon releases it. Handlers and the pacing wait are set first, then
 * Start; destruction abandons the download and joins the thread.
 */
#include "DownloadWorker.h"

#include "InstrumentLink.h"

#include <system_error>

DownloadWorker::DownloadWorker(InstrumentLink &link, std::span<std::uint8_t> buffer, int deviceType, QObject *parent)
    : QObject(parent), m_link(link), m_buffer(buffer), m_deviceType(deviceType)
{
    // Posted is emitted on the worker thread; the queued connection is what keeps the signals and
    // message boxes in Drain off it.
    connect(this, &DownloadWorker::Posted, this, &DownloadWorker::Drain, Qt::QueuedConnection);
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined here
// at the latest.
DownloadWorker::~DownloadWorker() { Abandon(); }

void DownloadWorker::SetPrompts(AskFn ask, WarnFn warn)
{
    m_ask = std::move(ask);
    m_warn = std::move(warn);
}

// The worker reads m_pacing without the lock, so set it before Start.
void DownloadWorker::SetPacingWait(DownloadLoop::PacingWait wait) { m_pacing = std::move(wait); }

std::thread DownloadWorker::StartThread(std::function<void()> body)
{
    // The standard library reports a thread it cannot make only by throwing; here that becomes
    // a thread that is not joinable.
    try {
        return std::thread(std::move(body));
    } catch (const std::system_error &) {
        return std::thread();
    }
}

bool DownloadWorker::Start(const ThreadStarter &starter)
{
    // A thread that has finished but was not joined still counts as joinable, so Join must come
    // before another Start.
    if (m_thread.joinable())
        return false;
    auto body = [this] { Body(); };
    m_thread = starter ? starter(body) : StartThread(body);
    return m_thread.joinable();
}

void DownloadWorker::Body()
{
    DownloadLoop loop(m_link, m_buffer, m_deviceType);
    loop.SetPacingWait([this](ManualResetEvent &event, int milliseconds) {
        {
            std::lock_guard lock(m_mutex);
            if (m_abandoned)
                return;
            // Published under the same lock that tests m_abandoned: either Abandon finds the event
            // and sets it, or this wait is never begun.
            m_pacingEvent = &event;
        }
        if (m_pacing)
            m_pacing(event, milliseconds);
        else
            event.WaitFor(std::chrono::milliseconds(milliseconds));
        std::lock_guard lock(m_mutex);
        // Cleared after the wait, so that Abandon does not touch an event the loop may no longer
        // have.
        m_pacingEvent = nullptr;
    });
    loop.Run(m_progress, *this);
}

void DownloadWorker::RequestCancel() { m_progress.RequestCancel(); }

// On the thread that runs Drain, call this only when no question is pending, since the worker
// would wait for an answer that Drain cannot give; Abandon releases it first.
void DownloadWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void DownloadWorker::Abandon()
{
    {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        // Set while the lock is held, so the worker cannot withdraw the pointer in between.
        if (m_pacingEvent != nullptr)
            m_pacingEvent->Set();
    }
    m_answered.notify_all();
    m_progress.RequestCancel(); // the loop stops after its current block
    Join();
}

// Worker side -----------------------------------------------------------------------------------

void DownloadWorker::Post(Message message)
{
    {
        std::lock_guard lock(m_mutex);
        m_mailbox.push_back(std::move(message));
    }
    Q_EMIT Posted();
}

bool DownloadWorker::PostAndWait(Message message, bool otherwise)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_abandoned)
            return otherwise;
        // An answer left from an earlier question would end the wait below at once.
        m_answer.reset();
        m_mailbox.push_back(std::move(message));
    }
    Q_EMIT Posted();
    std::unique_lock lock(m_mutex);
    // The answer may arrive before the wait starts; the condition is tested first, so it is not
    // missed.
    m_answered.wait(lock, [this] { return m_answer.has_value() || m_abandoned; });
    return m_answer.has_value() ? *m_answer : otherwise;
}

void DownloadWorker::Notify(int code, int value) { Post({Message::Kind::Notify, code, value, {}}); }

void DownloadWorker::ProgressTextChanged(const QString &text) { Post({Message::Kind::Text, 0, 0, text}); }

bool DownloadWorker::AskStop(const QString &question)
{
    // If abandoned, the question counts as answered with true.
    return PostAndWait({Message::Kind::Ask, 0, 0, question}, true);
}

void DownloadWorker::Warn(const QString &message) { PostAndWait({Message::Kind::Warn, 0, 0, message}, true); }

// User-interface side ---------------------------------------------------------------------------

void DownloadWorker::Answer(bool answer)
{
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
    }
    m_answered.notify_all();
}

void DownloadWorker::Drain()
{
    std::deque<Message> batch;
    {
        std::lock_guard lock(m_mutex);
        // Taking the whole mailbox lets the handlers run without the lock. Three quick posts may
        // all go in the first Drain, and the other two then find nothing.
        batch.swap(m_mailbox);
    }
    // A question or warning is always the last of a batch: the worker waits for its answer
    // before it reports anything else, so the boxes' own event loops find the mailbox empty.
    for (const Message &message : batch) {
        switch (message.kind) {
        case Message::Kind::Notify: Q_EMIT Progress(message.code, message.value); break;
        case Message::Kind::Text: Q_EMIT TextChanged(message.text); break;
        case Message::Kind::Ask: Answer(m_ask ? m_ask(message.text) : true); break;
        case Message::Kind::Warn:
            if (m_warn)
                m_warn(message.text);
            // Answered even without a handler, otherwise the worker would stay blocked in Warn.
            Answer(true);
            break;
        }
    }
}
