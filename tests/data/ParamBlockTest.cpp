/*
 * Pins the byte layout of the 80-byte parameter block, the conversion of its interval to seconds
 * and the state a new CTestCtrl starts in. The layout tests copy a block into raw bytes, so a
 * moved field or added padding shows up. Fields sit unaligned and low byte first.
 */
#include "CTestCtrl.h"
#include "ParamBlock.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(ParamBlock, DefaultsAreAFreshBlock)
{
    const ParamBlock b = DefaultParamBlock();
    std::uint8_t bytes[80];
    std::memcpy(bytes, &b, 80);
    std::uint8_t expected[80] = {};
    expected[0] = 1;     // address
    expected[51] = 100;  // totalRecords, little-endian in memory
    expected[53] = 5;    // interval 5 s
    expected[55] = 1;    // work LED 1 s
    // 300 is 0x012C, stored as 0x2C then 0x01; 1300 is 0x0514, stored as 0x14 then 0x05.
    expected[58] = 300 & 0xFF;
    expected[59] = 300 >> 8;
    expected[60] = 1300 & 0xFF;
    expected[61] = 1300 >> 8;
    EXPECT_EQ(0, std::memcmp(bytes, expected, 80));
}

TEST(ParamBlock, FieldsLandAtTheirOffsets)
{
    ParamBlock b = ZeroParamBlock();
    b.testName[0] = 0x4E2D; // first unit at the odd offset 11
    b.startTime = 0x11223344;
    b.testRecords = 0x1234;
    std::uint8_t bytes[80];
    std::memcpy(bytes, &b, 80);
    EXPECT_EQ(bytes[11], 0x2D);
    EXPECT_EQ(bytes[12], 0x4E);
    EXPECT_EQ(bytes[69], 0x44);
    EXPECT_EQ(bytes[72], 0x11);
    EXPECT_EQ(bytes[73], 0x34);
    EXPECT_EQ(bytes[74], 0x12);
}

TEST(ParamBlock, IntervalSeconds)
{
    ParamBlock b = ZeroParamBlock();
    b.intervalValue = 5;
    // Units 0, 1 and 2 multiply by 1, 60 and 3600, so 5 with unit 2 gives 18000; the unknown codes
    // 3 and 255 count as seconds.
    const std::pair<int, std::uint32_t> cases[] = {{0, 5}, {1, 300}, {2, 18000}, {3, 5}, {255, 5}};
    for (auto [unit, seconds] : cases) {
        b.intervalUnit = static_cast<std::uint8_t>(unit);
        EXPECT_EQ(IntervalSeconds(b), seconds) << unit;
    }
}

TEST(CTestCtrl, StartsEmptyWithTheMeterFonts)
{
    CTestCtrl ctrl;
    const ParamBlock zero = ZeroParamBlock();
    EXPECT_EQ(0, std::memcmp(&ctrl.g_ParamSet, &zero, 80));
    EXPECT_EQ(0, std::memcmp(&ctrl.g_RecParamSet, &zero, 80));
    EXPECT_EQ(ctrl.g_LiveValues.valid, 0);
    EXPECT_EQ(ctrl.font36.face, QStringLiteral("Courier New"));
    EXPECT_EQ(ctrl.font36.height, 36);
    EXPECT_EQ(ctrl.font36.weight, 1100);
    EXPECT_EQ(ctrl.fontArial24.face, QStringLiteral("Arial"));
    EXPECT_EQ(g_nDevType, 10);
}

} // namespace
