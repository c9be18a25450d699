/*
 * Pins the bytes of the link's requests and the rules for taking a reply. Built requests are
 * compared as hex text, and sample replies are run against the rule for their command. The last
 * tests read values and payloads out of replies. A rule looks at length, start byte, echoes and
 * fixed content, but not at the checksum: several accepted samples end in a byte that is not their
 * sum.
 */
#include "Protocol.h"
#include "PaddedBytes.h"
#include "ScriptedBridge.h"

#include <gtest/gtest.h>

namespace {

struct RequestCase {
    const char *name;
    Request request;
    const char *wire;
};

TEST(Protocol, RequestsAreByteExact)
{
    // Each request ends with the sum of the bytes before it, modulo 256. For block 258, which is
    // 0x0102, A5 + 08 + 01 + 02 + 00 gives B0. For the clock request the sum is 0x1BB, of which BB
    // is sent.
    const RequestCase cases[] = {
        {"identify", BuildIdentifyRequest(), "A5 00 A5"},
        {"live values", BuildLiveValuesRequest(), "A5 01 A6"},
        {"stop", BuildControlRequest(ControlOp::kStop), "A5 03 00 00 A8"},
        {"prepare download", BuildControlRequest(ControlOp::kPrepareDownload), "A5 03 00 40 E8"},
        {"programmed segment 0", BuildParamReadRequest(Command::kReadParams, 0), "A5 05 00 AA"},
        {"programmed segment 2", BuildParamReadRequest(Command::kReadParams, 2), "A5 05 02 AC"},
        {"recording segment 0", BuildParamReadRequest(Command::kReadRecParams, 0), "A5 06 00 AB"},
        {"recording segment 2", BuildParamReadRequest(Command::kReadRecParams, 2), "A5 06 02 AD"},
        {"record block 0", BuildRecordRequest(0), "A5 08 00 00 00 AD"},
        {"record block 258", BuildRecordRequest(258), "A5 08 01 02 00 B0"},
        {"clock, most significant first", BuildClockRequest(0x12345678), "A5 02 12 34 56 78 00 00 BB"},
    };
    for (const RequestCase &c : cases)
        EXPECT_EQ(Hex(c.request.View()), c.wire) << c.name;
}

TEST(Protocol, WriteSegmentCarriesTwentySevenBytesAndAWrappingChecksum)
{
    std::array<std::uint8_t, Frame::kSegmentBytes> data;
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0xF0 + i);
    const Request r = BuildParamWriteRequest(1, data);
    // Three header bytes, 27 data bytes and the checksum.
    ASSERT_EQ(r.length, 31u);
    EXPECT_EQ(Hex(r.View().first(4)), "A5 04 01 F0");
    EXPECT_EQ(r.bytes[29], 0x0A); // 0xF0 + 26, wrapped
    // Summed here without FrameChecksum, so that a fault there cannot hide itself. The 30 bytes
    // add up to 4185, which leaves 89 (0x59) modulo 256.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 30; ++i)
        sum += r.bytes[i];
    EXPECT_EQ(r.bytes[30], sum % 256);
    EXPECT_EQ(FrameChecksum(std::array<std::uint8_t, 2>{0xFF, 0x02}), 0x01);
}

Bytes Segment(std::uint8_t command, std::uint8_t segment)
{
    return PaddedBytes({'Z', command, segment}, 31, 0x11);
}

// The arguments are the two halves of the block number: Block(1, 2) answers a request for block
// 258.
Bytes Block(std::uint8_t high, std::uint8_t low)
{
    return PaddedBytes({'Z', 0x08, high, low}, 31, 0x22);
}

struct ReplyCase {
    const char *name;
    ReplyRule rule;
    Bytes reply;
    bool accepted;
};

TEST(Protocol, ReplyAcceptanceRules)
{
    Bytes live = ReplyOf({'Z', 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(live.size(), 18u);
    // Each variant differs from the accepted reply in one respect, so a rejection can only come
    // from that length, start byte or echo.
    Bytes live17(live.begin(), live.end() - 1);
    Bytes live19 = live;
    live19.push_back(0);
    Bytes liveBadStart = live;
    liveBadStart[0] = 'Y';
    Bytes liveBadEcho = live;
    liveBadEcho[1] = 0x02;

    // The accepted identity ends in 0xEE although its sum is 0x9B. The segment and block cases
    // check that an answer to another request is refused, even when its length and start byte fit.
    const ReplyCase cases[] = {
        {"identity", IdentifyRule(), {'Z', 0, 'Z', 'N', '5', '0', '4', 0, 0, 0, 0xEE}, true},
        {"identity, other model", IdentifyRule(), {'Z', 0, 'Z', 'N', '5', '0', '5', 0, 0, 0, 0}, false},
        {"identity, byte 7 set", IdentifyRule(), {'Z', 0, 'Z', 'N', '5', '0', '4', 1, 0, 0, 0}, false},
        {"identity, byte 8 set", IdentifyRule(), {'Z', 0, 'Z', 'N', '5', '0', '4', 0, 1, 0, 0}, false},
        {"identity, byte 9 set", IdentifyRule(), {'Z', 0, 'Z', 'N', '5', '0', '4', 0, 0, 1, 0}, false},
        {"identity, 10 bytes", IdentifyRule(), {'Z', 0, 'Z', 'N', '5', '0', '4', 0, 0, 0}, false},
        {"live, 18 bytes", LiveValuesRule(), live, true},
        {"live, 17 bytes", LiveValuesRule(), live17, false},
        {"live, 19 bytes", LiveValuesRule(), live19, false},
        {"live, not Z", LiveValuesRule(), liveBadStart, false},
        {"live, wrong echo", LiveValuesRule(), liveBadEcho, false},
        {"clock ack", AckRule(Command::kSetClock), {'Z', 0x02, 'U', 0}, true},
        {"clock, no U", AckRule(Command::kSetClock), {'Z', 0x02, 'V', 0}, false},
        {"clock, control echo", AckRule(Command::kSetClock), {'Z', 0x03, 'U', 0}, false},
        {"control ack", AckRule(Command::kControl), {'Z', 0x03, 'U', 0}, true},
        {"write ack segment 1", SegmentRule(Command::kWriteParams, 1), {'Z', 0x04, 1, 0}, true},
        {"write ack, wrong segment", SegmentRule(Command::kWriteParams, 1), {'Z', 0x04, 2, 0}, false},
        {"read segment 1", SegmentRule(Command::kReadParams, 1), Segment(0x05, 1), true},
        {"read segment 1 echoing 2", SegmentRule(Command::kReadParams, 1), Segment(0x05, 2), false},
        {"recording set answered as programmed", SegmentRule(Command::kReadRecParams, 0), Segment(0x05, 0), false},
        {"block 258", BlockRule(258), Block(1, 2), true},
        {"block 258, high byte wrong", BlockRule(258), Block(2, 2), false},
        {"block 258, low byte wrong", BlockRule(258), Block(1, 3), false},
        {"nothing", LiveValuesRule(), {}, false},
    };
    for (const ReplyCase &c : cases)
        EXPECT_EQ(AcceptReply(c.reply, c.rule), c.accepted) << c.name;
}

TEST(Protocol, LiveValuesAreReadMostSignificantFirst)
{
    // After the two header bytes come four bytes of time and two of stored count, then three
    // single bytes, then three two-byte numbers. 01 F4 is 1 * 256 + 244 = 500. ReplyOf adds the
    // eighteenth byte that the rule requires.
    const Bytes reply = ReplyOf({'Z', 0x01, 0x69, 0x1F, 0x6A, 0x2D, 0x01, 0x02, 0x03, 0x01, 0x11, 0x01, 0xF4,
                                 0x01, 0x2C, 0x05, 0x14});
    ASSERT_TRUE(AcceptReply(reply, LiveValuesRule()));
    LiveValues live;
    DecodeLiveValues(reply, live);
    EXPECT_EQ(live.deviceTime, 0x691F6A2Du);
    EXPECT_EQ(live.storedCount, 0x0102);
    EXPECT_EQ(live.statusBits, 3);
    EXPECT_EQ(live.recordingFlag, 1);
    EXPECT_EQ(live.modeBits, 0x11);
    EXPECT_EQ(live.level, 500); // 50.0 dB
    EXPECT_EQ(live.lowLimit, 300);
    EXPECT_EQ(live.highLimit, 1300);
    EXPECT_EQ(live.valid, 0); // the exchange sets it, not the decoder
}

TEST(Protocol, PayloadsSitAfterTheirHeaders)
{
    // A segment has a three-byte header, so its 27 payload bytes are 3 to 29.
    Bytes seg = Segment(0x06, 2);
    seg[3] = 0xAB;
    seg[29] = 0xCD;
    EXPECT_EQ(SegmentPayload(seg).front(), 0xAB);
    EXPECT_EQ(SegmentPayload(seg).back(), 0xCD);
    Bytes block = Block(0, 1);
    block[4] = 0x12;
    block[29] = 0x34;
    // Marks the last byte of the frame. The record payload is bytes 4 to 29, so a view one byte
    // too long would end in 0x99 instead of 0x34.
    block[30] = 0x99;
    EXPECT_EQ(RecordPayload(block).front(), 0x12);
    EXPECT_EQ(RecordPayload(block).back(), 0x34);
}

} // namespace
