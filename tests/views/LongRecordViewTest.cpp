// The record view loaded and filtered many times over (label "long"): its lists, chart and
// texts are rebuilt each time, and the process must not grow.

#include "CommandIds.h"
#include "LongRun.h"
#include "RecordViewFixture.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class LongRecordViewTest : public RecordViewFixture
{
protected:
    // A load of 2000 readings ten minutes apart (1 March 08:00 to 14 March 13:10), one day
    // of them kept, then all again.
    void Round(int round)
    {
        std::vector<float> levels(2000);
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i] = 40.0f + static_cast<float>((i * 7 + static_cast<std::size_t>(round)) % 500) / 10.0f;
        Load(MakeRecordSet(levels, kMarch1, 600));
        ASSERT_EQ(view->ShownCount(), 2000);

        const QDate day(2026, 3, 2 + round % 12);
        Ctl<QRadioButton>(IdcFrom)->click();
        Ctl<QDateEdit>(IdcFromDate)->setDate(day);
        Ctl<QDateEdit>(IdcToDate)->setDate(day);
        Ctl<QPushButton>(IdcBrowse)->click();
        ASSERT_EQ(view->ShownCount(), 144); // a whole day, every ten minutes

        Ctl<QRadioButton>(IdcAll)->click();
        Ctl<QPushButton>(IdcBrowse)->click();
        ASSERT_EQ(view->ShownCount(), 2000);
        // What the views post for later (the list's scrolling, layouts) is handled as the
        // program's event loop would between two user actions; left queued it would pile up.
        QCoreApplication::processEvents();
    }
};

TEST_F(LongRecordViewTest, LoadedAndFilteredOverAndOver)
{
    const int rounds = LongRun::Rounds(50, 500);
    for (int round = 0; round < 2; ++round) // warm-up
        Round(round);
    const LongRun::Figures before = LongRun::Take();
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        Round(round);
    }
    const LongRun::Figures after = LongRun::Take();
    LongRun::Judge("record view", rounds, before, after);
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

} // namespace
