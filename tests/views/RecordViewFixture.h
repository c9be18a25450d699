#pragma once
// A record view as a widget, with a fake host in place of the main frame and recorded prompts,
// for the record view's tests.

#include "FakeRecordHost.h"
#include "RecordForm.h"
#include "RecordingPrompts.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// 1 March 2026 08:00:00 on the instrument's clock.
inline constexpr std::uint32_t kMarch1 = 1772352000u;

class RecordViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<CDataView>(&host);
        view->resize(1200, 800);
        ASSERT_TRUE(view->OnInitialUpdate());
    }

    template <typename T> T *Ctl(int id) const { return static_cast<T *>(view->Control(id)); }

    void Load(const RecordSet &set)
    {
        records = set;
        host.recordsLoaded = true;
        view->LoadRecords(&records);
    }

    // Twelve readings 8 hours apart from 1 March 08:00, browsed from 2 March to 2 March: the
    // three of 00:00, 08:00 and 16:00 (levels[2] to levels[4]) are shown.
    void LoadFiltered(const std::vector<float> &levels = std::vector<float>(12, 55.0f))
    {
        Load(MakeRecordSet(levels, kMarch1, 8 * 3600));
        Ctl<QRadioButton>(IdcFrom)->click();
        Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 3, 2));
        Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 3, 2));
        Ctl<QPushButton>(IdcBrowse)->click();
        ASSERT_EQ(view->ShownCount(), 3);
    }

    RecordingPrompts prompts;
    ScopedPrompts scope{&prompts};
    FakeRecordHost host;
    RecordSet records;
    std::unique_ptr<CDataView> view;
};
