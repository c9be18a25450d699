/*
 * Turns a request to close into a message or a hide, so that the frame and its view survive it.
 * Hiding and showing both go through one helper that keeps the frame's tab in step in the tabbed
 * area.
 */
#include "CChildFrame.h"

#include "CLumoView.h"
#include "UserPrompts.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTabBar>

CChildFrame::CChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    // Ignored before anything else, because an accepted event would let Qt go on closing the
    // window; both paths below rely on this.
    event->ignore();
    if (qobject_cast<CLumoView *>(widget()) != nullptr) {
        Prompts().Message(this, UserPrompts::Icon::None, QStringLiteral("Cannot close this window!"));
        return;
    }
    hide();
    SetTabShown(false);
    if (QMdiArea *area = mdiArea(); area != nullptr && area->activeSubWindow() == this)
        area->activatePreviousSubWindow();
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
