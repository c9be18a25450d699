#pragma once
// The instrument's request/reply frames: building requests, deciding whether a reply is
// acceptable, and reading the payload of one that is. Everything here is pure; the I/O is
// InstrumentLink's.
//
// Request (length fixed per command):
//   0      A5
//   1      command code
//   2..n-2 operands
//   n-1    checksum: 8-bit sum of bytes 0..n-2
// Reply (length fixed per command):
//   0      'Z'
//   1      the command code, echoed
//   2..    payload
//   last   the sum of the bytes before it, from a ZN-504; checked once the connection has
//          shown the instrument sends it (ReplyChecksum)
// Numbers wider than a byte travel most significant byte first, except the readings of a
// record block, which travel as the record file stores them.

#include "LiveValues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Command {
inline constexpr std::uint8_t kIdentify = 0x00;
inline constexpr std::uint8_t kLiveValues = 0x01;
inline constexpr std::uint8_t kSetClock = 0x02;
inline constexpr std::uint8_t kControl = 0x03;
inline constexpr std::uint8_t kWriteParams = 0x04;
inline constexpr std::uint8_t kReadParams = 0x05;    // the programmed set
inline constexpr std::uint8_t kReadRecParams = 0x06; // the set of the recording held
inline constexpr std::uint8_t kReadRecords = 0x08;
} // namespace Command

// Operands of the control command.
namespace ControlOp {
inline constexpr std::uint8_t kStop = 0x00;
inline constexpr std::uint8_t kPrepareDownload = 0x40;
} // namespace ControlOp

namespace Frame {
inline constexpr std::uint8_t kRequestStart = 0xA5;
inline constexpr std::uint8_t kReplyStart = 'Z';
inline constexpr std::uint8_t kAck = 'U';
inline constexpr char kIdentity[] = "ZN504";  // identify reply bytes 2-6
inline constexpr std::size_t kIdentityBytes = 5;
inline constexpr std::size_t kSegmentBytes = 27;  // parameter block bytes per segment
inline constexpr int kSegmentCount = 3;
inline constexpr std::size_t kRecordBytes = 26;   // reading bytes per record block
inline constexpr std::size_t kMaxRequest = 31;
inline constexpr std::size_t kMaxReply = 31;
} // namespace Frame

// Lengths of each command's request and reply.
struct CommandShape {
    std::uint8_t code;
    std::size_t requestLength;
    std::size_t replyLength;
};
inline constexpr CommandShape kCommandShapes[] = {
    {Command::kIdentify, 3, 11},
    {Command::kLiveValues, 3, 18},
    {Command::kSetClock, 9, 4},
    {Command::kControl, 5, 4},
    {Command::kWriteParams, 31, 4},
    {Command::kReadParams, 4, 31},
    {Command::kReadRecParams, 4, 31},
    {Command::kReadRecords, 6, 31},
};
// The shape of a command; nullptr for a code the instrument does not know.
const CommandShape *FindCommandShape(std::uint8_t code);

// A request as it goes on the wire.
struct Request {
    std::array<std::uint8_t, Frame::kMaxRequest> bytes{};
    std::size_t length = 0;
    std::span<const std::uint8_t> View() const { return {bytes.data(), length}; }
};

std::uint8_t FrameChecksum(std::span<const std::uint8_t> bytes);

Request BuildIdentifyRequest();
Request BuildLiveValuesRequest();
// count: instrument time count, sent most significant byte first, then two zero bytes.
Request BuildClockRequest(std::uint32_t count);
Request BuildControlRequest(std::uint8_t op);
// command: kReadParams or kReadRecParams.
Request BuildParamReadRequest(std::uint8_t command, std::uint8_t segment);
Request BuildParamWriteRequest(std::uint8_t segment, std::span<const std::uint8_t, Frame::kSegmentBytes> data);
Request BuildRecordRequest(std::uint16_t block);

// What a reply must be to be accepted: its length, 'Z', the echo, and one further check.
struct ReplyRule {
    enum class Check { None, Identity, Ack, Segment, Block };
    std::uint8_t command = 0;
    std::size_t length = 0;
    Check check = Check::None;
    std::uint8_t byte2 = 0; // segment, or block number high byte
    std::uint8_t byte3 = 0; // block number low byte
};

ReplyRule IdentifyRule();                  // 11 bytes, "ZN504" then 00 00 00
ReplyRule LiveValuesRule();                // 18 bytes
ReplyRule AckRule(std::uint8_t command);   // 4 bytes, byte 2 'U' (clock, control)
ReplyRule SegmentRule(std::uint8_t command, std::uint8_t segment); // byte 2 = segment
ReplyRule BlockRule(std::uint16_t block);  // 31 bytes, bytes 2-3 = block number

bool AcceptReply(std::span<const std::uint8_t> reply, const ReplyRule &rule);

// Payload of accepted replies.
// Fills every field of live but valid from an accepted live-values reply.
void DecodeLiveValues(std::span<const std::uint8_t> reply, LiveValues &live);
// The 27 parameter block bytes of an accepted segment reply.
std::span<const std::uint8_t, Frame::kSegmentBytes> SegmentPayload(std::span<const std::uint8_t> reply);
// The 26 reading bytes of an accepted record-block reply.
std::span<const std::uint8_t, Frame::kRecordBytes> RecordPayload(std::span<const std::uint8_t> reply);

// Most-significant-first numbers.
std::uint16_t GetBigEndian16(const std::uint8_t *p);
std::uint32_t GetBigEndian32(const std::uint8_t *p);
void PutBigEndian16(std::uint8_t *p, std::uint16_t value);
void PutBigEndian32(std::uint8_t *p, std::uint32_t value);
