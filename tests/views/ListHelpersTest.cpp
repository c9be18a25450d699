// The list operations shared by the views, and the parameter list class.

#include "CMyListCtrl.h"
#include "CTestCtrl.h"
#include "ListHelpers.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

// A cell without an item and a cell with empty text both give an empty string, so callers cannot
// tell the two apart.
QString Cell(const QTableWidget &list, int row, int column)
{
    const QTableWidgetItem *item = list.item(row, column);
    return item ? item->text() : QString();
}

// Each parameter text names its own index, so the text found in a cell tells which entry of
// ParamTexts the row was filled from.
class ParamListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int widths[2] = {160, 200};
        SetListColumns(list, 2, widths);
        for (int row = 0; row < kParamRowCount; ++row)
            texts.text[static_cast<std::size_t>(row)] = QStringLiteral("value %1").arg(row);
    }

    CMyListCtrl list;
    ParamTexts texts;
};

TEST_F(ParamListTest, SettingsStopBeforeStartTimeRecordingsShowAllRows)
{
    // Without record rows the list ends after "Noise Level"; with them three more rows follow.
    // Both cases fill the same list, so the second also shows that old rows are replaced and not
    // added to.
    const struct {
        int recordRows;
        int count;
    } cases[] = {{0, 10}, {1, 13}};
    const char *titles[] = {"Address", "Serial Number", "Test Name", "Setting Time", "Total Records",
                            "Record Interval", "Immediately/Manual", "Noise Alarm", "Noise Sample Level",
                            "Noise Level", "Start Time", "Test Records", "Is Noise Alarm"};
    // The index of the text each row shows. Rows and indices part ways after row 5: row 6,
    // "Immediately/Manual", shows text 7, and row 12 shows text 19.
    const int ids[] = {0, 1, 2, 3, 4, 5, 7, 10, 13, 14, 15, 16, 19};
    for (const auto &c : cases) {
        FillParamList(list, kNoiseLoggerType, c.recordRows, &texts);
        ASSERT_EQ(list.rowCount(), c.count);
        for (int r = 0; r < c.count; ++r) {
            EXPECT_EQ(Cell(list, r, 0), QLatin1String(titles[r])) << r;
            EXPECT_EQ(Cell(list, r, 1), QStringLiteral("value %1").arg(ids[r])) << r;
        }
        // Updates left switched off after filling would keep the list from repainting.
        EXPECT_TRUE(list.updatesEnabled());
    }
}

TEST_F(ParamListTest, DeviceTypeZeroOnlyEmptiesTheList)
{
    // Filled first, so that the empty list afterwards is the work of the second call.
    FillParamList(list, kNoiseLoggerType, 1, &texts);
    ASSERT_EQ(list.rowCount(), 13);
    FillParamList(list, 0, 1, &texts);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.updatesEnabled());
}

// A null texts pointer is allowed: all 13 titles still appear, with nothing beside them.
TEST_F(ParamListTest, WithoutTextsTheValueColumnStaysEmpty)
{
    FillParamList(list, kNoiseLoggerType, 1, nullptr);
    ASSERT_EQ(list.rowCount(), 13);
    for (int r = 0; r < 13; ++r) {
        EXPECT_FALSE(Cell(list, r, 0).isEmpty());
        EXPECT_TRUE(Cell(list, r, 1).isEmpty());
    }
}

TEST(ListHelpers, AppendListRowFillsCountCellsOrRefuses)
{
    QTableWidget list;
    const int widths[3] = {50, 50, 50};
    SetListColumns(list, 3, widths);
    const QString texts[3] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The result is the index of the new row. With a count of 1 only the first text is used, and
    // the other cells of the row stay without text.
    EXPECT_EQ(AppendListRow(list, 1, texts), 0);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("a"));
    EXPECT_TRUE(Cell(list, 0, 1).isEmpty());
    EXPECT_EQ(AppendListRow(list, 3, texts), 1);
    EXPECT_EQ(Cell(list, 1, 2), QStringLiteral("c"));
    // A count of zero or less gives -1; the row count of 2 below confirms that the refused calls
    // added no row.
    EXPECT_EQ(AppendListRow(list, 0, texts), -1);
    EXPECT_EQ(AppendListRow(list, -2, texts), -1);
    EXPECT_EQ(list.rowCount(), 2);
}

TEST(ListHelpers, SetListColumnsReplacesRowsAndColumns)
{
    // Starts with more columns than will be asked for, old titles and a filled cell, so that
    // anything left over from the earlier layout would show up.
    QTableWidget list(3, 5);
    for (int c = 0; c < 5; ++c)
        list.setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("old %1").arg(c)));
    list.setItem(2, 4, new QTableWidgetItem(QStringLiteral("x")));
    const int widths[2] = {70, 90};
    // Without titles the columns still get header items, with empty text, so neither "old 0" nor
    // Qt's default column numbers appear.
    SetListColumns(list, 2, widths);
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(list.columnCount(), 2);
    for (int c = 0; c < 2; ++c) {
        ASSERT_NE(list.horizontalHeaderItem(c), nullptr);
        EXPECT_TRUE(list.horizontalHeaderItem(c)->text().isEmpty());
        EXPECT_EQ(list.columnWidth(c), widths[c]);
    }
    const QString titles[2] = {QStringLiteral("One"), QStringLiteral("Two")};
    // A second call on a list already set up puts the titles in.
    SetListColumns(list, 2, widths, titles);
    EXPECT_EQ(list.horizontalHeaderItem(1)->text(), QStringLiteral("Two"));
}

TEST(ListHelpers, PrepareListGivesTheCommonLook)
{
    QTableWidget list;
    // Grid and shadow are first set to the opposite of what is expected; otherwise Qt's own
    // defaults could satisfy the checks.
    list.setShowGrid(false);
    list.setFrameShadow(QFrame::Plain);
    PrepareList(list);
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.frameShadow(), QFrame::Sunken);
}

// No helper is called here: the class's constructor alone must set all three. An unclickable
// header also gives the user no way to sort by it.
TEST(ListHelpers, ParameterListCannotBeSortedOrEdited)
{
    CMyListCtrl list;
    EXPECT_FALSE(list.isSortingEnabled());
    EXPECT_FALSE(list.horizontalHeader()->sectionsClickable());
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
