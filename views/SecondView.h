#pragma once
// There is one view of each kind. A second one, should it ever be made, says so and goes.

class QWidget;

// Shows "已有一个<name>窗,不能再建!" as a warning and destroys the view's window (its child frame
// when it has one) once control returns to the event loop.
void RefuseSecondView(QWidget &view, const char *viewName);
