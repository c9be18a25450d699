/*
 * Sends Home and End to the first or last row, keeping the current column (0 if none); an empty
 * list falls back to QTableView.
 */
#include "RecordListView.h"

QModelIndex RecordListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && model() != nullptr && model()->rowCount() > 0) {
        const int row = cursorAction == MoveHome ? 0 : model()->rowCount() - 1;
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        return model()->index(row, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}
