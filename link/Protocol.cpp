/*
 * Builds request frames and judges and reads reply frames. Each builder takes a zeroed frame of
 * the right length from Start, fills in its operands and lets Finish add the checksum. For a
 * reply, a rule function says what to expect, AcceptReply compares, and only then may
 * DecodeLiveValues, SegmentPayload or RecordPayload read it. AcceptReply does not look at the
 * closing sum; ReplyChecksum does that separately.
 */
#include "Protocol.h"

#include <cstring>

namespace {

// Must come after the last operand is written, since the sum covers every byte before it: a
// prepare-download request A5 03 00 40 ends in E8.
Request Finish(Request r)
{
    r.bytes[r.length - 1] = FrameChecksum({r.bytes.data(), r.length - 1});
    return r;
}

// The command must be listed in kCommandShapes, because the shape found is used without a null
// test.
Request Start(std::uint8_t command)
{
    Request r;
    r.length = FindCommandShape(command)->requestLength;
    r.bytes[0] = Frame::kRequestStart;
    r.bytes[1] = command;
    return r;
}

} // namespace

const CommandShape *FindCommandShape(std::uint8_t code)
{
    for (const CommandShape &shape : kCommandShapes)
        if (shape.code == code)
            return &shape;
    return nullptr;
}

std::uint8_t FrameChecksum(std::span<const std::uint8_t> bytes)
{
    // Wraps modulo 256, so A5 and 60 add up to 05.
    std::uint8_t sum = 0;
    for (std::uint8_t b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

std::uint16_t GetBigEndian16(const std::uint8_t *p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

std::uint32_t GetBigEndian32(const std::uint8_t *p)
{
    // Each byte is widened before its shift; a byte of 80 or more promoted to plain int would run
    // into the sign bit when shifted by 24.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
         | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void PutBigEndian16(std::uint8_t *p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

void PutBigEndian32(std::uint8_t *p, std::uint32_t value)
{
    // The shifts are 24, 16, 8 and 0, which puts the most significant byte first whatever the
    // host's byte order.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

Request BuildIdentifyRequest() { return Finish(Start(Command::kIdentify)); }

Request BuildLiveValuesRequest() { return Finish(Start(Command::kLiveValues)); }

Request BuildClockRequest(std::uint32_t count)
{
    Request r = Start(Command::kSetClock);
    PutBigEndian32(&r.bytes[2], count);
    r.bytes[6] = 0; // a 16-bit field the program always sends as zero
    r.bytes[7] = 0;
    return Finish(r);
}

Request BuildControlRequest(std::uint8_t op)
{
    Request r = Start(Command::kControl);
    r.bytes[2] = 0;
    r.bytes[3] = op;
    return Finish(r);
}

Request BuildParamReadRequest(std::uint8_t command, std::uint8_t segment)
{
    Request r = Start(command);
    r.bytes[2] = segment;
    return Finish(r);
}

Request BuildParamWriteRequest(std::uint8_t segment, std::span<const std::uint8_t, Frame::kSegmentBytes> data)
{
    Request r = Start(Command::kWriteParams);
    r.bytes[2] = segment;
    // The 27 bytes fill positions 3 to 29 and leave position 30 of the 31-byte frame for the
    // checksum.
    std::memcpy(&r.bytes[3], data.data(), data.size());
    return Finish(r);
}

Request BuildRecordRequest(std::uint16_t block)
{
    Request r = Start(Command::kReadRecords);
    // Block 300 goes out as 01 2C, making the whole request A5 08 01 2C 00 DA.
    PutBigEndian16(&r.bytes[2], block);
    r.bytes[4] = 0;
    return Finish(r);
}

ReplyRule IdentifyRule() { return {Command::kIdentify, 11, ReplyRule::Check::Identity}; }

ReplyRule LiveValuesRule() { return {Command::kLiveValues, 18, ReplyRule::Check::None}; }

ReplyRule AckRule(std::uint8_t command) { return {command, 4, ReplyRule::Check::Ack}; }

ReplyRule SegmentRule(std::uint8_t command, std::uint8_t segment)
{
    return {command, FindCommandShape(command)->replyLength, ReplyRule::Check::Segment, segment};
}

ReplyRule BlockRule(std::uint16_t block)
{
    // The block number is split the way the request sends it, so a reply to another block is
    // refused: block 300 expects 01 2C in bytes 2 and 3.
    return {Command::kReadRecords, 31, ReplyRule::Check::Block, static_cast<std::uint8_t>(block >> 8),
            static_cast<std::uint8_t>(block)};
}

bool AcceptReply(std::span<const std::uint8_t> reply, const ReplyRule &rule)
{
    // The length must match exactly; the minimum of 3 also makes byte 2 readable for the checks
    // below, whatever length a rule holds.
    if (reply.size() != rule.length || reply.size() < 3)
        return false;
    if (reply[0] != Frame::kReplyStart || reply[1] != rule.command)
        return false;
    switch (rule.check) {
    case ReplyRule::Check::None:
        return true;
    case ReplyRule::Check::Identity:
        return reply.size() >= 10 && std::memcmp(&reply[2], Frame::kIdentity, Frame::kIdentityBytes) == 0
            && reply[7] == 0 && reply[8] == 0 && reply[9] == 0;
    case ReplyRule::Check::Ack:
        return reply[2] == Frame::kAck;
    case ReplyRule::Check::Segment:
        return reply[2] == rule.byte2;
    case ReplyRule::Check::Block:
        return reply.size() >= 4 && reply[2] == rule.byte2 && reply[3] == rule.byte3;
    }
    return false;
}

void DecodeLiveValues(std::span<const std::uint8_t> reply, LiveValues &live)
{
    // Reads up to byte 16 without a length test, so the reply must have passed LiveValuesRule
    // first.
    const std::uint8_t *p = reply.data();
    live.deviceTime = GetBigEndian32(p + 2);
    live.storedCount = GetBigEndian16(p + 6);
    live.statusBits = p[8];
    live.recordingFlag = p[9];
    live.modeBits = p[10];
    live.level = GetBigEndian16(p + 11);
    live.lowLimit = GetBigEndian16(p + 13);
    live.highLimit = GetBigEndian16(p + 15);
}

std::span<const std::uint8_t, Frame::kSegmentBytes> SegmentPayload(std::span<const std::uint8_t> reply)
{
    // Skips start, echo and segment number; the last of the 31 bytes stays outside the payload. A
    // shorter reply would break subspan's precondition.
    return reply.subspan<3, Frame::kSegmentBytes>();
}

std::span<const std::uint8_t, Frame::kRecordBytes> RecordPayload(std::span<const std::uint8_t> reply)
{
    // The payload starts one byte later than a segment's because the block number takes two bytes.
    return reply.subspan<4, Frame::kRecordBytes>();
}
