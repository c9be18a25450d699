#pragma once
// The parameter block on the wire. It crosses as three segments of 27 bytes (block bytes
// 27s..27s+26; the 81st byte is sent as 0 and ignored on receipt). Its multi-byte numbers travel
// most significant byte first, with one asymmetry: the instrument owns startTime and
// testRecords, and they are sent back in memory order when a block is written.

#include "ParamBlock.h"
#include "Protocol.h"

#include <cstddef>
#include <span>

struct ParamWireField {
    std::size_t offset;
    int width;          // bytes
    bool swapOnReceipt; // most significant first in a read reply
    bool swapOnSend;    // most significant first in a write request
};

inline constexpr ParamWireField kParamWireFields[] = {
    {49, 2, true, true},  // spareWord
    {51, 2, true, true},  // totalRecords
    {58, 2, true, true},  // alarmLow
    {60, 2, true, true},  // alarmHigh
    {64, 4, true, true},  // settingTime
    {69, 4, true, false}, // startTime: sent in memory order
    {73, 2, true, false}, // testRecords: sent in memory order
};

inline constexpr std::size_t kParamWireBytes = Frame::kSegmentBytes * Frame::kSegmentCount; // 81
inline constexpr std::size_t kParamStagingBytes = 256;

// The block from the 81 bytes of three accepted segments.
void UnpackParamBlock(std::span<const std::uint8_t, kParamWireBytes> wire, ParamBlock &block);

// Zeroes the staging area, copies the block into it and turns the fields marked for sending to
// most significant first. Segment s then carries staging bytes 27s..27s+26.
void PackParamBlock(const ParamBlock &block, std::span<std::uint8_t, kParamStagingBytes> staging);
