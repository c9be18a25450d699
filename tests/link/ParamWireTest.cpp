/*
 * Checks how the parameter block is converted between its wire bytes and its layout in memory. A
 * table gives the offset, width and sending order of seven multi-byte numbers, and the tests for
 * both directions work from it. The directions differ: unpacking takes all seven most significant
 * byte first, while packing sends startTime and testRecords least significant byte first.
 */
#include "ParamWire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Offsets of the block's numbers and how each crosses the wire, written out here on their own so
// a slip in the program's table shows.
struct Expected {
    const char *field;
    std::size_t offset;
    int width;
    bool sentMostSignificantFirst;
};
// The unpacking test picks entries by position, so a reordered table must be matched there.
const Expected kExpected[] = {
    {"spareWord", 49, 2, true},  {"totalRecords", 51, 2, true}, {"alarmLow", 58, 2, true},
    {"alarmHigh", 60, 2, true},  {"settingTime", 64, 4, true},  {"startTime", 69, 4, false},
    {"testRecords", 73, 2, false},
};

// Adding the offset gives each field its own value, so swapped fields show: testRecords gets
// 0x1234 + 73 = 0x127D. No value reads the same with its bytes reversed, so a wrong order shows
// too.
std::uint32_t ValueFor(const Expected &e) { return e.width == 2 ? 0x1234u + e.offset : 0x11223300u + e.offset; }

std::vector<std::uint8_t> MostSignificantFirst(std::uint32_t v, int width)
{
    std::vector<std::uint8_t> bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return bytes;
}

std::vector<std::uint8_t> LeastSignificantFirst(std::uint32_t v, int width)
{
    auto bytes = MostSignificantFirst(v, width);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

TEST(ParamWire, EveryNumberIsReadMostSignificantFirst)
{
    std::array<std::uint8_t, kParamWireBytes> wire;
    // Each byte holds its own index, so a single-byte field must come out equal to its offset. The
    // numbers are then written over their own places.
    for (std::size_t i = 0; i < wire.size(); ++i)
        wire[i] = static_cast<std::uint8_t>(i);
    for (const Expected &e : kExpected) {
        const auto bytes = MostSignificantFirst(ValueFor(e), e.width);
        std::copy(bytes.begin(), bytes.end(), wire.begin() + e.offset);
    }
    ParamBlock block;
    UnpackParamBlock(wire, block);
    // The unary plus hands over a value instead of a reference to the member, which lies at an odd
    // offset and may be misaligned.
    EXPECT_EQ(+block.spareWord, ValueFor(kExpected[0]));
    EXPECT_EQ(+block.totalRecords, ValueFor(kExpected[1]));
    EXPECT_EQ(+block.alarmLow, ValueFor(kExpected[2]));
    EXPECT_EQ(+block.alarmHigh, ValueFor(kExpected[3]));
    EXPECT_EQ(+block.settingTime, ValueFor(kExpected[4]));
    EXPECT_EQ(+block.startTime, ValueFor(kExpected[5]));
    EXPECT_EQ(+block.testRecords, ValueFor(kExpected[6]));
    // Single bytes and byte strings (the test name too) are copied as they came.
    EXPECT_EQ(block.address, 0);
    EXPECT_EQ(block.serialNumber[0], 1);
    // Bytes 11 and 12 in memory order give 0x0C0B, low byte first, unlike the numbers above.
    EXPECT_EQ(+block.testName[0], 11 | 12 << 8);
    EXPECT_EQ(block.reserved47[1], 48);
    EXPECT_EQ(block.intervalValue, 53);
    EXPECT_EQ(block.weighting, 62);
    EXPECT_EQ(block.startMode, 68);
    EXPECT_EQ(block.reserved77[2], 79);
}

TEST(ParamWire, StartTimeAndTestRecordsAreSentInMemoryOrder)
{
    ParamBlock block;
    std::memset(&block, 0x5A, sizeof block);
    std::uint8_t *raw = reinterpret_cast<std::uint8_t *>(&block);
    for (const Expected &e : kExpected) {
        const auto bytes = LeastSignificantFirst(ValueFor(e), e.width); // memory order
        std::copy(bytes.begin(), bytes.end(), raw + e.offset);
    }
    std::array<std::uint8_t, kParamStagingBytes> staging;
    // A non-zero fill, so the zeros expected after the block must have been written by
    // PackParamBlock.
    staging.fill(0xEE);
    PackParamBlock(block, staging);
    for (const Expected &e : kExpected) {
        const auto want = e.sentMostSignificantFirst ? MostSignificantFirst(ValueFor(e), e.width)
                                                     : LeastSignificantFirst(ValueFor(e), e.width);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), staging.begin() + e.offset)) << e.field;
    }
    EXPECT_EQ(staging[0], 0x5A);
    EXPECT_EQ(staging[79], 0x5A);
    for (std::size_t i = sizeof(ParamBlock); i < staging.size(); ++i)
        ASSERT_EQ(staging[i], 0) << "staging byte " << i;
}

TEST(ParamWire, TheDescribedExampleOfTheAsymmetry)
{
    ParamBlock block = ZeroParamBlock();
    // The same value in both fields leaves byte order as the only difference between them.
    block.testRecords = 0x1234;
    block.totalRecords = 0x1234;
    std::array<std::uint8_t, kParamStagingBytes> staging;
    PackParamBlock(block, staging);
    EXPECT_EQ(staging[73], 0x34);
    EXPECT_EQ(staging[74], 0x12);
    EXPECT_EQ(staging[51], 0x12);
    EXPECT_EQ(staging[52], 0x34);
}

} // namespace
