#pragma once
// What the download worker and the progress dialog share: the progress text the worker writes
// and the dialog draws, and the cancel flag the dialog sets and the worker reads and clears.
// Both sides may touch it at any time, so the text is behind a mutex and the flag is atomic. The
// text is kept as plain characters and copied in and out, so the two threads never share a
// string's buffer (and its reference count).

#include <QString>
#include <atomic>
#include <mutex>
#include <string>

class DownloadProgress
{
public:
    explicit DownloadProgress(const QString &prompt = QString());

    // The prompt above the progress text ("Downloading, please wait...").
    QString Prompt() const;

    QString Text() const;
    void SetText(const QString &text);

    // Set by the dialog's Cancel button, Enter and Esc.
    void RequestCancel();
    bool CancelRequested() const;
    void ClearCancel();

private:
    const QString m_prompt;
    mutable std::mutex m_mutex;
    std::u16string m_text;
    std::atomic<bool> m_cancel{false};
};
