#include "CChildFrame.h"

#include "CLumoView.h"
#include "UserPrompts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QTabBar>

CChildFrame::CChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (qobject_cast<CLumoView *>(widget()) != nullptr) {
        Prompts().Message(this, UserPrompts::Icon::None, QStringLiteral("Cannot close this window!"));
        return;
    }
    QMdiArea *area = mdiArea();
    const bool wasActive = area != nullptr && area->activeSubWindow() == this;
    hide();
    SetTabShown(false);
    if (!wasActive)
        return;
    area->activatePreviousSubWindow();
    // The area hands the tab in front a frame restored to its normal size, with its own title
    // bar over an empty workspace; in a tabbed area every frame shown fills it.
    if (QMdiSubWindow *next = area->activeSubWindow(); next != nullptr && next != this && !next->isMaximized())
        next->showMaximized();
}

void CChildFrame::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isHidden())
        return;
    // Minimised or restored, the frame in front of a tabbed area is lost to the user: its tab
    // and the View menu only activate it. So it goes back to filling the area once the change is
    // done. (The frames behind are restored by the area itself whenever another comes forward.)
    QMdiArea *area = mdiArea();
    if (area == nullptr || area->viewMode() != QMdiArea::TabbedView || isMaximized() || m_bRemaximizing)
        return;
    m_bRemaximizing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bRemaximizing = false;
            QMdiArea *tabs = mdiArea();
            const bool inFront = tabs != nullptr && (tabs->activeSubWindow() == this || tabs->activeSubWindow() == nullptr);
            if (!isHidden() && !isMaximized() && inFront)
                showMaximized();
        },
        Qt::QueuedConnection);
}

void CChildFrame::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    SetTabShown(true);
}

void CChildFrame::SetTabShown(bool shown)
{
    // The tabbed area keeps one tab per frame in creation order; a hidden frame keeps its tab
    // unless we take it away ourselves.
    QMdiArea *area = mdiArea();
    if (area == nullptr || area->viewMode() != QMdiArea::TabbedView)
        return;
    QTabBar *tabs = area->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (tabs == nullptr)
        return;
    const int index = static_cast<int>(area->subWindowList(QMdiArea::CreationOrder).indexOf(this));
    if (index >= 0 && index < tabs->count())
        tabs->setTabVisible(index, shown);
}
