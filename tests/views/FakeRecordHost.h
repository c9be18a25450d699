/*
 * Keeps a record view's host state in plain public fields: a test sets them, the view reads them
 * through the overrides, and title updates are merely counted. MakeRecordSet supplies the data,
 * filling one parameter block and packing it into the set's header beside one reading per level.
 * The two are independent, so making a set leaves recordsLoaded and recordFile as they were.
 */
#pragma once
// A record-view host standing in for the main frame, and record sets made in the test.

#include "CDataView.h"
#include "DeviceTime.h"
#include "RecordSet.h"
#include "RecordViewHost.h"

#include <cstring>
#include <vector>

class FakeRecordHost : public RecordViewHost
{
public:
    CDataView *RecordView() const override { return recordView; }
    void SetRecordView(CDataView *view) override { recordView = view; }
    bool RecordsLoaded() const override { return recordsLoaded; }
    void UpdateViewTitle() override { ++titleUpdates; }
    QString RecordFolder() const override { return recordFolder; }
    QString RecordFile() const override { return recordFile; }
    int TrendPos() const override { return trendPos; }
    void SetTrendPos(int orientation) override { trendPos = orientation; }

    CDataView *recordView = nullptr;
    bool recordsLoaded = false;
    int titleUpdates = 0;
    int trendPos = 1;
    QString recordFolder = QStringLiteral("/rec");
    QString recordFile;
};

// A noise recording: levels in dB, the first taken at instrument time count start, one every
// interval seconds (interval below 60 as seconds, else in whole minutes).
inline RecordSet MakeRecordSet(const std::vector<float> &levels, std::uint32_t start, int intervalSeconds,
                               std::uint16_t alarmLow = 600, std::uint16_t alarmHigh = 800)
{
    ParamBlock p{};
    p.address = 1;
    std::memcpy(p.serialNumber, "SN0042", 7);
    const char16_t name[] = u"Site A";
    // std::size counts the literal's terminating zero, so seven units are copied for the six
    // characters.
    for (std::size_t i = 0; i < std::size(name); ++i)
        p.testName[i] = std::uint16_t(name[i]);
    p.totalRecords = std::uint16_t(levels.size());
    // The division drops any remainder: 600 is stored as 10 with unit 1, 7200 as 2 with unit 2,
    // but 90 becomes 1 with unit 1.
    if (intervalSeconds < 60) {
        p.intervalValue = std::uint8_t(intervalSeconds);
        p.intervalUnit = 0;
    } else if (intervalSeconds < 3600) {
        p.intervalValue = std::uint8_t(intervalSeconds / 60);
        p.intervalUnit = 1;
    } else {
        p.intervalValue = std::uint8_t(intervalSeconds / 3600);
        p.intervalUnit = 2;
    }
    p.alarmLow = alarmLow;
    p.alarmHigh = alarmHigh;
    p.settingTime = start;
    p.startMode = 1;
    p.startTime = start;
    p.testRecords = std::uint16_t(levels.size());

    RecordSet set;
    set.deviceType = 10;
    // The block is copied by value, so a field of p changed after this would not reach the set.
    std::memcpy(set.header.data() + RecordLayout::kParamOffset, &p, sizeof p);
    for (float level : levels)
        set.readings.push_back(RecordEntry::OfLevel(level));
    return set;
}
