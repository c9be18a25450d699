/*
 * Turns a duplicate view away: after the warning it schedules the MDI child frame for deletion,
 * which takes the view along, or the view itself when there is no such frame.
 */
#include "SecondView.h"

#include "UserPrompts.h"

#include <QMdiSubWindow>

void RefuseSecondView(QWidget &view, const char *viewName)
{
    ShowWarning(FormatMessage("已有一个%s窗,不能再建!", viewName), &view);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(view.parentWidget()))
        frame->deleteLater();
    else
        view.deleteLater();
}
