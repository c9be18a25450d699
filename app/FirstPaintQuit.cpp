#include "FirstPaintQuit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

FirstPaintQuit::FirstPaintQuit(QWidget *window) : QObject(window), m_window(window)
{
    // Paint events go to each widget painted, not always to the window itself: the
    // application's filter sees them all.
    QCoreApplication::instance()->installEventFilter(this);
}

void FirstPaintQuit::InstallIfAsked(QWidget *window)
{
    const QByteArray value = qgetenv(kExitAfterPaintVariable);
    if (window && !value.isEmpty() && value != "0")
        new FirstPaintQuit(window);
}

bool FirstPaintQuit::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_quitting && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_window) {
        m_quitting = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // exit(), not quit(): Qt 6's quit() closes the windows first, and the frame's close asks
        // "Are you sure to exit?", which nobody is there to answer.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
