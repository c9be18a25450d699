#pragma once
// How the download loop reports to whoever runs it. The desktop program forwards Notify as a
// queued signal (it must not block) and asks its questions through a blocking call to the
// user-interface thread; the command-line companion prints.

#include <QString>

// Codes of Notify and their values.
namespace DownloadNotify {
inline constexpr int kStarted = 0;  // value 1
inline constexpr int kRange = 1;    // value: number of block requests n (the bar runs 1..n)
inline constexpr int kPosition = 2; // value: i + 1 for block i about to be requested
inline constexpr int kEnd = 3;      // value: a DownloadResult
} // namespace DownloadNotify

// The end of a download.
namespace DownloadResult {
inline constexpr int kComplete = 1;
inline constexpr int kError = 2;
inline constexpr int kUserBreak = 3;
} // namespace DownloadResult

// The loop's own texts.
namespace DownloadTexts {
inline constexpr char kAskStop[] = "Do you want to stop downloading records?";
inline constexpr char kUserBreak[] = "User Break!";
inline constexpr char kDownloadError[] = "Download Error!";
} // namespace DownloadTexts

class DownloadObserver
{
public:
    virtual ~DownloadObserver() = default;

    // Progress: code and value as in DownloadNotify. Called on the worker; must not block.
    virtual void Notify(int code, int value) = 0;
    // The progress text has changed (it is in the shared DownloadProgress too); the dialog
    // repaints.
    virtual void ProgressTextChanged(const QString &text) = 0;
    // The question kAskStop with OK and Cancel; true for OK (stop). May block until answered.
    virtual bool AskStop(const QString &question) = 0;
    // A warning for the user ("User Break!", "Download Error!"); shown before the end notice.
    virtual void Warn(const QString &message) = 0;
};
