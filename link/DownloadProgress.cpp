/*
 * Passes progress text and a cancel flag between two threads, copying the text under a mutex.
 */
#include "DownloadProgress.h"

DownloadProgress::DownloadProgress(const QString &prompt) : m_prompt(prompt) {}

QString DownloadProgress::Prompt() const { return m_prompt; }

QString DownloadProgress::Text() const
{
    std::lock_guard lock(m_mutex);
    return QString::fromStdU16String(m_text);
}

void DownloadProgress::SetText(const QString &text)
{
    // Converted before locking; the old text, swapped into copy, is freed after the lock is
    // released.
    std::u16string copy = text.toStdU16String();
    std::lock_guard lock(m_mutex);
    m_text.swap(copy);
}

void DownloadProgress::RequestCancel() { m_cancel.store(true); }

bool DownloadProgress::CancelRequested() const { return m_cancel.load(); }

void DownloadProgress::ClearCancel() { m_cancel.store(false); }
