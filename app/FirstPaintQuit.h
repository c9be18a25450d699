#pragma once
// Ends the program once its main window has been painted for the first time, when the
// environment asks for it (ORVELIN_EXIT_AFTER_PAINT=1): how the start-up benchmark and the
// installation check tell that the program starts, lays out and paints, on any platform, with
// nobody to close it. The event loop returns as after File > Exit (settings are written) but
// without the question, queued behind the paint so the painted window reaches the screen first.

#include <QObject>

class QWidget;

inline constexpr char kExitAfterPaintVariable[] = "ORVELIN_EXIT_AFTER_PAINT";

class FirstPaintQuit : public QObject
{
    Q_OBJECT

public:
    // Watches window (and the widgets in it) until its first paint; then quits the application.
    explicit FirstPaintQuit(QWidget *window);

    // Makes one for window when ORVELIN_EXIT_AFTER_PAINT is set to anything but "0" or empty.
    static void InstallIfAsked(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_quitting = false;
};
