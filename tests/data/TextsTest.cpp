/*
 * Fixes the exact strings the text builders yield for a parameter block, a set of live values, a
 * duration and the cells of a record row. Each test fills a plain structure or passes numbers,
 * calls the builder and compares the result character by character, trailing spaces included.
 * Local times depend on the process's zone, so the tests that print them hold a TzGuard while they
 * build and compare.
 */
#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "LiveTexts.h"
#include "ParamTexts.h"
#include "RecordRowTexts.h"
#include "TzGuard.h"

#include <gtest/gtest.h>

namespace {

// Starts from the defaults, so whatever a test does not set keeps its default value, such as the
// 100 records and 5 seconds expected below. The count of 10 leaves out the literal's closing 0,
// and the loop likewise stops before the name's.
ParamBlock SampleBlock()
{
    ParamBlock b = DefaultParamBlock();
    const char serial[] = "ZN504-0042";
    std::memcpy(b.serialNumber, serial, 10);
    const char16_t name[] = u"Street 5";
    for (int i = 0; name[i]; ++i)
        b.testName[i] = name[i];
    return b;
}

TEST(ParamTexts, TextsOfABlock)
{
    TzGuard tz("Asia/Shanghai");
    ParamBlock b = SampleBlock();
    b.alarmLow = 305;
    b.startMode = 1;
    b.sampleSpeed = 1;
    b.weighting = 1;
    b.testRecords = 77;
    // One hour after Unix time 0, counted in the block's own time base; Shanghai is eight hours
    // ahead of UTC, so the text reads 09:00:00.
    b.settingTime = *CountFromTime(0) + 3600;
    ParamTexts t;
    BuildParamTexts(t, &b, kNoiseLoggerType);
    EXPECT_EQ(t[RowAddress], QStringLiteral("1"));
    EXPECT_EQ(t[RowSerialNumber], QStringLiteral("ZN504-0042"));
    EXPECT_EQ(t[RowTestName], QStringLiteral("Street 5"));
    EXPECT_EQ(t[RowSettingTime], QStringLiteral("01/01/1970 09:00:00"));
    EXPECT_EQ(t[RowTotalRecords], QStringLiteral("100"));
    EXPECT_EQ(t[RowRecordInterval], QStringLiteral("5 Sec"));
    EXPECT_EQ(t[RowStartMode], QStringLiteral("Immediately"));
    EXPECT_EQ(t[RowNoiseAlarm], QStringLiteral("L:31 H:130 dB"));
    EXPECT_EQ(t[RowNoiseSampleLevel], QStringLiteral("SLOW"));
    EXPECT_EQ(t[RowNoiseLevel], QStringLiteral("C"));
    EXPECT_EQ(t[RowStartTime], QString()); // no recording
    EXPECT_EQ(t[RowTestRecords], QStringLiteral("77"));
    EXPECT_EQ(t[RowIsNoiseAlarm], QString());
    EXPECT_EQ(t[6], QString()); // rows the noise logger does not use stay empty
}

TEST(ParamTexts, FieldRules)
{
    TzGuard tz("Asia/Shanghai");
    ParamBlock b = SampleBlock();
    ParamTexts t;

    // 0xFF stands for no address and gives an empty text, while address 0 further down is shown as
    // "0".
    b.address = 0xFF;
    b.serialNumber[4] = 0;
    b.serialNumber[5] = 0xE9; // after the terminator: not shown
    // Different nonzero values, 1 and 2, both count as seen; the two words are joined and each
    // keeps its trailing space.
    b.lowAlarmSeen = 1;
    b.highAlarmSeen = 2;
    b.settingTime = 0;
    b.startTime = *CountFromTime(0);
    // A unit past 2 still gives a name: 4 reads as Min and 3, below, as Sec, which is what the
    // remainder by 3 gives.
    b.intervalUnit = 4;
    BuildParamTexts(t, &b, kNoiseLoggerType);
    EXPECT_EQ(t[RowAddress], QString());
    EXPECT_EQ(t[RowSerialNumber], QStringLiteral("ZN50"));
    EXPECT_EQ(t[RowIsNoiseAlarm], QStringLiteral("Low(dB) High(dB) "));
    EXPECT_EQ(t[RowSettingTime], QStringLiteral("01/01/1970 08:00:00"));
    EXPECT_EQ(t[RowStartTime], QStringLiteral("01/01/1970 08:00:00"));
    EXPECT_EQ(t[RowRecordInterval], QStringLiteral("5 Min"));

    b.address = 0;
    b.serialNumber[0] = 0xC4; // high bytes are Latin-1 characters
    b.intervalUnit = 3;
    // Fills all 18 units and leaves no terminator, so the builder has to stop at the end of the
    // field by itself.
    for (int i = 0; i < 18; ++i)
        b.testName[i] = static_cast<std::uint16_t>(u'A' + i);
    BuildParamTexts(t, &b, kNoiseLoggerType);
    EXPECT_EQ(t[RowAddress], QStringLiteral("0"));
    EXPECT_EQ(t[RowSerialNumber], QString(QChar(0xC4)) + QStringLiteral("N50"));
    EXPECT_EQ(t[RowTestName].size(), 18);
    EXPECT_EQ(t[RowRecordInterval], QStringLiteral("5 Sec"));

    // A null block empties every text left by the previous build, whereas BuildLiveTexts leaves
    // its target as it was.
    BuildParamTexts(t, nullptr, kNoiseLoggerType);
    for (const QString &s : t.text)
        EXPECT_TRUE(s.isEmpty());
}

TEST(ParamTexts, RowTitles)
{
    const auto rows = ParamRowsOf(kNoiseLoggerType);
    ASSERT_EQ(rows.size(), 13u);
    // Here 6 is a position in the list of rows; two lines down it is a row number, one the noise
    // logger does not use, and so has no title.
    EXPECT_EQ(ParamRowTitle(rows[6]), QStringLiteral("Immediately/Manual"));
    EXPECT_EQ(ParamRowTitle(RowIsNoiseAlarm), QStringLiteral("Is Noise Alarm"));
    EXPECT_TRUE(ParamRowTitle(6).isEmpty());
    EXPECT_TRUE(ParamRowsOf(0).empty());
}

TEST(Texts, LimitRounding)
{
    // Limits are in tenths and halves round up: 304 gives 30, 305 gives 31. For 65535 the sum must
    // be wider than 16 bits, since 65535 + 5 would wrap to 4 and give 0 instead of 6554.
    const std::pair<int, int> cases[] = {{300, 30}, {304, 30}, {305, 31}, {1300, 130}, {0, 0}, {65535, 6554}};
    for (auto [tenths, whole] : cases)
        EXPECT_EQ(RoundLimit(static_cast<std::uint16_t>(tenths)), whole) << tenths;
}

TEST(LiveTexts, ReadingAndFlags)
{
    // The high four bits of mode give the speed and the low four the weighting, so 0x23 is speed
    // 2, weighting 3. A level equal to a limit already raises its flag: 300 is under at a low
    // limit of 300, 301 is not, and 1300 is over at 1300. Readings are padded to five characters.
    struct Case {
        std::uint16_t level, low, high, mode;
        const char *reading;
        int under, over, speed, weighting;
    } cases[] = {
        {50, 300, 1300, 0x00, "  5.0", 1, 0, 0, 0},
        {1234, 300, 1300, 0x11, "123.4", 0, 0, 1, 1},
        {300, 300, 1300, 0x10, " 30.0", 1, 0, 1, 0},
        {301, 300, 1300, 0x01, " 30.1", 0, 0, 0, 1},
        {1300, 300, 1300, 0x23, "130.0", 0, 1, 2, 3},
    };
    for (const Case &c : cases) {
        LiveValues live;
        live.level = c.level;
        live.lowLimit = c.low;
        live.highLimit = c.high;
        live.modeBits = static_cast<std::uint8_t>(c.mode);
        LiveTexts t;
        BuildLiveTexts(&live, &t, kNoiseLoggerType);
        EXPECT_EQ(t.readingText, QString::fromLatin1(c.reading)) << c.level;
        EXPECT_EQ(t.underFlag, c.under) << c.level;
        EXPECT_EQ(t.overFlag, c.over) << c.level;
        EXPECT_EQ(t.speedCode, c.speed);
        EXPECT_EQ(t.weightingCode, c.weighting);
    }
}

TEST(LiveTexts, ClockAndCount)
{
    TzGuard tz("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(tz);
    LiveValues live;
    // The count holds the instrument's wall clock as if it were UTC, so it must be printed without
    // a zone shift; treating it as a real instant would show 12:06:05 in Berlin.
    live.deviceTime = 1797246365u; // 14/12/2026 11:06:05 wall clock
    live.storedCount = 4321;
    live.lowLimit = 305;
    LiveTexts t;
    BuildLiveTexts(&live, &t, kNoiseLoggerType);
    EXPECT_EQ(t.dateTimeText, QStringLiteral("14/12/2026 11:06:05"));
    EXPECT_EQ(t.dateText, QStringLiteral("14/12/2026"));
    EXPECT_EQ(t.timeText, QStringLiteral("11:06:05"));
    EXPECT_EQ(t.recordCountText, QStringLiteral("4321"));
    EXPECT_EQ(t.lowLimitText, QStringLiteral("31"));
    BuildLiveTexts(nullptr, &t, kNoiseLoggerType); // leaves t alone
    EXPECT_EQ(t.recordCountText, QStringLiteral("4321"));
    // The instrument's 02:30 on the morning Berlin skips that hour, and its clock past 2038.
    live.deviceTime = 1774751400u; // 29/03/2026 02:30:00 wall clock
    BuildLiveTexts(&live, &t, kNoiseLoggerType);
    EXPECT_EQ(t.dateTimeText, QStringLiteral("29/03/2026 02:30:00"));
    EXPECT_EQ(t.timeText, QStringLiteral("02:30:00"));
    // Larger than 2147483647, so a signed 32-bit count would turn negative here.
    live.deviceTime = 2210198400u; // 15/01/2040 00:00:00 wall clock
    BuildLiveTexts(&live, &t, kNoiseLoggerType);
    EXPECT_EQ(t.dateTimeText, QStringLiteral("15/01/2040 00:00:00"));
}

TEST(DurationText, Pieces)
{
    // Parts that are zero are left out, so 0 gives an empty text, and each part shown ends in a
    // space. A negative duration carries its sign on every part. The 81280 days are 7022592000
    // seconds, more than 32 bits hold.
    const std::pair<std::int64_t, const char *> cases[] = {
        {500, "8Minutes 20Seconds "},
        {26 * 3600 + 3 * 60 + 4, "1Days 2Hours 3Minutes 4Seconds "},
        {3600, "1Hours "},
        {0, ""},
        {86400 * 3 + 5, "3Days 5Seconds "},
        {7022592000, "81280Days "}, // 32512 readings 60 hours apart
        {-3661, "-1Hours -1Minutes -1Seconds "},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(DurationText(seconds), QString::fromLatin1(text)) << seconds;
}

} // namespace

TEST(RecordRowTexts, TimesAsTheLocalClockFormatsThem)
{
    // The list's own formatting against the C library's, across a year and in two zones.
    for (const char *zone : {"Asia/Shanghai", "Europe/Berlin"}) {
        TzGuard guard(zone);
        if (!guard.Set())
            continue;
        // Runs from the last second of 1999 to the end of 2099 in UTC. The step is 90 days, 29
        // minutes and 37 seconds, so the time of day shifts with each sample and both summer and
        // winter time are met.
        for (std::int64_t t = 946684799; t < 4102444800; t += 7777777)
            ASSERT_EQ(RecordTimeText(t, TimeBase::Pc), FormatLocalTime(t, "%d/%m/%y %H:%M:%S")) << zone << ' ' << t;
    }
    EXPECT_EQ(RecordPlaceText(32512), "32512");
    EXPECT_EQ(RecordLevelText(52.44f), "52.4");
    // As a float, 0.05 is stored slightly above one half of a tenth, so it rounds up.
    EXPECT_EQ(RecordLevelText(0.05f), "0.1");
}
