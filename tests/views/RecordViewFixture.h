#pragma once
// A record view as a widget, with a fake host in place of the main frame and recorded prompts,
// for the record view's tests.

#include "FakeRecordHost.h"
#include "RecordForm.h"
#include "RecordingPrompts.h"

#include <gtest/gtest.h>
#include <memory>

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

    RecordingPrompts prompts;
    ScopedPrompts scope{&prompts};
    FakeRecordHost host;
    RecordSet records;
    std::unique_ptr<CDataView> view;
};
