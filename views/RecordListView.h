#pragma once
// The record view's list of readings: a table whose Home and End go to the first and the last
// reading, with or without Ctrl, as in a list of records. A plain QTableView moves along the
// row to its first or last column there, which in a list selected by rows does nothing.

#include <QTableView>

class RecordListView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};
