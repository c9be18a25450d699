/*
 * Answers prompts at once from queues filled beforehand and logs what was asked. Yes/no answers,
 * file paths and text replies wait in separate queues, each used front first, so the order matters
 * only within one kind. One mutex guards the logs and the queues together.
 */
#include "RecordingPrompts.h"

void RecordingPrompts::Message(QWidget *, Icon icon, const QString &text)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back({icon, text});
    m_texts << text;
}

std::optional<QString> RecordingPrompts::AskText(QWidget *, const QString &label, const QString &initial)
{
    std::lock_guard lock(m_mutex);
    m_questions << label;
    m_texts << label;
    if (m_textAnswers.empty())
        return initial;
    // A queued nullopt is returned as a cancel, unlike an empty queue, which gives the initial
    // text.
    const std::optional<QString> answer = m_textAnswers.front();
    m_textAnswers.pop_front();
    return answer;
}

void RecordingPrompts::QueueText(const std::optional<QString> &text)
{
    std::lock_guard lock(m_mutex);
    m_textAnswers.push_back(text);
}

bool RecordingPrompts::AskOkCancel(QWidget *, const QString &text)
{
    std::lock_guard lock(m_mutex);
    m_questions << text;
    m_texts << text;
    if (m_answers.empty())
        return true;
    const bool ok = m_answers.front();
    m_answers.pop_front();
    return ok;
}

QString RecordingPrompts::OpenFile(QWidget *, const FileDialogRequest &request)
{
    std::lock_guard lock(m_mutex);
    // Logged before the queue is looked at, so a dialog that ends up cancelled is recorded too.
    m_fileRequests.push_back(request);
    if (m_files.empty())
        return QString();
    QString path = m_files.front();
    m_files.pop_front();
    return path;
}

QString RecordingPrompts::SaveFile(QWidget *owner, const FileDialogRequest &request)
{
    // Takes no lock here: OpenFile locks the same mutex, which is not recursive. Open and save
    // dialogs therefore share one queue and one request log.
    return OpenFile(owner, request);
}

bool RecordingPrompts::OpenDocument(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_documents << path;
    return true;
}

void RecordingPrompts::QueueAnswer(bool ok)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(ok);
}

void RecordingPrompts::QueueFile(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_files.push_back(path);
}

std::vector<RecordingPrompts::Shown> RecordingPrompts::Messages() const
{
    std::lock_guard lock(m_mutex);
    // The copy is made before the lock is released, so the caller can read it while other threads
    // go on prompting.
    return m_messages;
}

QStringList RecordingPrompts::Texts() const
{
    std::lock_guard lock(m_mutex);
    return m_texts;
}

QStringList RecordingPrompts::Questions() const
{
    std::lock_guard lock(m_mutex);
    return m_questions;
}

std::vector<FileDialogRequest> RecordingPrompts::FileRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_fileRequests;
}

QStringList RecordingPrompts::OpenedDocuments() const
{
    std::lock_guard lock(m_mutex);
    return m_documents;
}

void RecordingPrompts::Clear()
{
    // Drops unused answers along with the logs, so later prompts fall back to the empty-queue
    // replies.
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_texts.clear();
    m_questions.clear();
    m_answers.clear();
    m_files.clear();
    m_textAnswers.clear();
    m_fileRequests.clear();
    m_documents.clear();
}
