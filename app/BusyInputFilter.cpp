#include "BusyInputFilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Input of every kind, and timers.
constexpr QEvent::Type kHeldTypes[] = {
    QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove,
    QEvent::NonClientAreaMouseButtonPress, QEvent::NonClientAreaMouseButtonRelease,
    QEvent::NonClientAreaMouseButtonDblClick, QEvent::NonClientAreaMouseMove,
    QEvent::Wheel, QEvent::KeyPress, QEvent::KeyRelease, QEvent::Shortcut, QEvent::ShortcutOverride,
    QEvent::ContextMenu, QEvent::InputMethod,
    QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd, QEvent::TouchCancel,
    QEvent::TabletPress, QEvent::TabletMove, QEvent::TabletRelease,
    QEvent::DragEnter, QEvent::DragMove, QEvent::Drop,
    QEvent::Timer,
};

// The window an object belongs to: a widget's top-level widget, the widget of a native window,
// or that of the nearest widget among its parents; null when it belongs to none.
QWidget *OwningWindow(QObject *object)
{
    for (QObject *o = object; o != nullptr; o = o->parent()) {
        if (o->isWidgetType())
            return static_cast<QWidget *>(o)->window();
        if (auto *window = qobject_cast<QWindow *>(o)) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window)
                    return top;
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

BusyInputFilter::BusyInputFilter(QWidget *frame, QObject *parent) : QObject(parent), m_frame(frame) {}

bool BusyInputFilter::IsHeld(QEvent::Type type)
{
    for (QEvent::Type held : kHeldTypes)
        if (type == held)
            return true;
    return false;
}

void BusyInputFilter::Install()
{
    if (m_bInstalled)
        return;
    QApplication::instance()->installEventFilter(this);
    m_bInstalled = true;
}

void BusyInputFilter::Remove()
{
    if (!m_bInstalled)
        return;
    QApplication::instance()->removeEventFilter(this);
    m_bInstalled = false;
}

bool BusyInputFilter::IsAllowedTarget(QObject *watched) const
{
    QWidget *window = OwningWindow(watched);
    if (window == nullptr)
        return false;
    if (m_dialog != nullptr && window == m_dialog)
        return true;
    // A modal box raised while busy: the worker's question or warnings, or a device notice's.
    QWidget *modal = QApplication::activeModalWidget();
    return modal != nullptr && window == modal && window != m_frame;
}

bool BusyInputFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched == m_frame) {
        event->ignore();
        return true;
    }
    if (!IsHeld(event->type()))
        return false;
    return !IsAllowedTarget(watched);
}
