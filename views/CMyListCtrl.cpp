/*
 * Sets up a table as a read-only report list whose row height follows its font: the constructor
 * fixes the look once, and changeEvent measures the rows again whenever the font changes.
 */
#include "CMyListCtrl.h"

#include <QEvent>
#include <QHeaderView>

namespace {
constexpr int kRowPadding = 4; // pixels above and below the text of a row
}

CMyListCtrl::CMyListCtrl(QWidget *parent) : QTableWidget(parent)
{
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    FitRowHeight();
}

void CMyListCtrl::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitRowHeight();
}

void CMyListCtrl::FitRowHeight()
{
    QHeaderView *rows = verticalHeader();
    // Qt keeps the default section size at or above this minimum, and a style's own minimum can be
    // taller than the text needs, so it is lowered before the height is set.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
}
