#pragma once
// Prompts for tests: records every message and question, and answers from a script.
// Install it with a ScopedPrompts for the length of a test.

#include "UserPrompts.h"

#include <QStringList>
#include <deque>
#include <mutex>
#include <vector>

class RecordingPrompts : public UserPrompts
{
public:
    struct Shown {
        Icon icon;
        QString text;
    };

    void Message(QWidget *owner, Icon icon, const QString &text) override;
    bool AskOkCancel(QWidget *owner, const QString &text) override;
    std::optional<QString> AskText(QWidget *owner, const QString &label, const QString &initial) override;
    QString OpenFile(QWidget *owner, const FileDialogRequest &request) override;
    QString SaveFile(QWidget *owner, const FileDialogRequest &request) override;
    bool OpenDocument(const QString &path) override;

    // Answers used in order; when a queue is empty questions answer OK and file dialogs cancel.
    void QueueAnswer(bool ok);
    void QueueFile(const QString &path);
    // A text answer (none: cancelled); with the queue empty a text question takes its initial.
    void QueueText(const std::optional<QString> &text);

    std::vector<Shown> Messages() const;
    QStringList Texts() const;       // texts of messages and questions, in order
    QStringList Questions() const;
    std::vector<FileDialogRequest> FileRequests() const;
    QStringList OpenedDocuments() const;
    void Clear();

private:
    mutable std::mutex m_mutex; // the download asks from the UI thread on the worker's behalf
    std::vector<Shown> m_messages;
    QStringList m_texts;
    QStringList m_questions;
    std::deque<bool> m_answers;
    std::deque<QString> m_files;
    std::deque<std::optional<QString>> m_textAnswers;
    std::vector<FileDialogRequest> m_fileRequests;
    QStringList m_documents;
};

class ScopedPrompts
{
public:
    explicit ScopedPrompts(UserPrompts *prompts) : m_previous(InstallPrompts(prompts)) {}
    ~ScopedPrompts() { InstallPrompts(m_previous); }
    ScopedPrompts(const ScopedPrompts &) = delete;
    ScopedPrompts &operator=(const ScopedPrompts &) = delete;

private:
    UserPrompts *m_previous;
};
