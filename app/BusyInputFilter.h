#pragma once
// While a download runs, the program takes no input and runs no timers anywhere but in the
// progress dialog, so no command and no poll can reach the instrument beside the download
// worker. Installed on the application for the length of a download.
//
// What passes: every event that is neither input nor a timer (painting, layout, the worker's
// queued progress messages, device notices); input and timers aimed at the progress dialog or
// anything inside it; and input and timers of a modal box the user-interface thread shows for
// the worker (its question and warnings) or for a device notice, since those are raised while
// the download is still running. The main window's close request is refused: input is held
// anyway, and closing would pull the link and the buffer from under the worker.

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

class BusyInputFilter : public QObject
{
public:
    // frame: the main window, whose close requests are refused while installed.
    explicit BusyInputFilter(QWidget *frame, QObject *parent = nullptr);

    // The progress dialog (null when there is none).
    void SetDialog(QWidget *dialog) { m_dialog = dialog; }

    // Input and timer events: the kinds held back unless aimed at an allowed window.
    static bool IsHeld(QEvent::Type type);

    // Installs on or removes from the application.
    void Install();
    void Remove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsAllowedTarget(QObject *watched) const;

    QWidget *m_frame;
    QPointer<QWidget> m_dialog;
    bool m_bInstalled = false;
};
