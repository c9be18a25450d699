// The record view from the keyboard: the record list's Home, End and page keys, and the left
// panel's Tab order.

#include "RecordViewFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

using RecordKeysTest = RecordViewFixture;

TEST_F(RecordKeysTest, HomeEndAndThePageKeysMoveThroughTheRecordList)
{
    Load(MakeRecordSet(std::vector<float>(300, 55.0f), kMarch1, 60));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTableView *list = view->RecordList();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(150, 1)); // on the time, not the first column
    const int last = list->model()->rowCount() - 1;
    const int page = list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
    ASSERT_GT(page, 2);

    struct Step {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row; // -1: a page on from the row before
    };
    const Step steps[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"End", Qt::Key_End, Qt::NoModifier, last},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, last},
        {"Home again", Qt::Key_Home, Qt::NoModifier, 0},
    };
    for (const Step &s : steps) {
        QTest::keyClick(list, s.key, s.modifiers);
        EXPECT_EQ(list->currentIndex().row(), s.row) << s.what;
        EXPECT_TRUE(list->selectionModel()->isRowSelected(s.row, {})) << s.what;
    }
    // A page on and back: about one screenful of rows each way (Qt keeps a row of overlap).
    QTest::keyClick(list, Qt::Key_PageDown);
    const int down = list->currentIndex().row();
    EXPECT_GE(down, page - 2);
    EXPECT_LE(down, page + 1);
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_GE(list->currentIndex().row(), down + page - 2);
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(list->currentIndex().row(), down);
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(list->currentIndex().row(), 0);
}

// Tab walks the left panel from top to bottom, and a row of controls left to right.
TEST_F(RecordKeysTest, TabFollowsThePanelFromTopToBottom)
{
    Load(MakeRecordSet(std::vector<float>(20, 55.0f), kMarch1, 60));
    Ctl<QAbstractButton>(IdcFrom)->click(); // the date fields take part
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QWidget *first = view->Control(IdcAll);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    const int panelRight = view->Control(IdcPanelGroup)->geometry().right();
    const QWidget *panel = first->parentWidget(); // the panel's controls share a parent
    std::vector<QWidget *> visited{first};
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        while (now != nullptr && now->parentWidget() != panel)
            now = now->parentWidget(); // the line edit inside a date field stands for the field
        if (now == nullptr || now->geometry().left() > panelRight || now == first)
            break;
        if (now != visited.back()) // Tab walks a date field's day, month and year first
            visited.push_back(now);
    }
    ASSERT_GE(visited.size(), 8u);
    for (std::size_t i = 1; i < visited.size(); ++i) {
        const QRect a = visited[i - 1]->geometry();
        const QRect b = visited[i]->geometry();
        const bool sameRow = std::abs(a.center().y() - b.center().y()) < a.height() / 2;
        EXPECT_TRUE(sameRow ? b.left() > a.left() : b.top() > a.top())
            << visited[i - 1]->metaObject()->className() << " at " << a.y() << " then "
            << visited[i]->metaObject()->className() << " at " << b.y();
    }
    // The controls below the date fields are reached too.
    for (int id : {IdcBrowse, IdcXZoom, IdcYZoom, IdcNodeTag})
        EXPECT_NE(std::find(visited.begin(), visited.end(), view->Control(id)), visited.end()) << id;
}

} // namespace
