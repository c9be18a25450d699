#pragma once
// The report-style list of the parameter lists: rows of cells in the list's own colours and
// font, a header that cannot sort, read-only cells.

#include <QTableWidget>

class CMyListCtrl : public QTableWidget
{
    Q_OBJECT

public:
    explicit CMyListCtrl(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FitRowHeight();
};
