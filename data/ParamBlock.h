#pragma once
// The instrument's 80-byte parameter block: the logging settings it is programmed with and,
// for a recording, the header the recording was made under. The layout is the instrument's
// and the record file's, so it is fixed to the byte; multi-byte fields are held least
// significant byte first whatever the host (LeInt). The wire order is the link's business.

#include "LeInt.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct ParamBlock {
    std::uint8_t address;          // 1-254, 0xFF = none
    std::uint8_t serialNumber[10]; // one byte per character, 0-terminated when shorter
    Le16 testName[18];             // UTF-16 units at the odd offset 11, 0-terminated when shorter
    std::uint8_t reserved47[2];    // kept as received
    Le16 spareWord;                // always written as 0
    Le16 totalRecords;             // readings to record, 1-32512
    std::uint8_t intervalValue;    // 1-60 (s, min) or 1-24 (h)
    std::uint8_t intervalUnit;     // 0 s, 1 min, 2 h
    std::uint8_t workLedPeriod;    // seconds: 0, 1, 5, 10, 20, 30, 60
    std::uint8_t unitBits;         // pressure/flow units of other models; kept
    std::uint8_t sampleSpeed;      // 0 fast, otherwise slow
    Le16 alarmLow;                 // tenths of a dB
    Le16 alarmHigh;                // tenths of a dB
    std::uint8_t weighting;        // 0 A, otherwise C
    std::uint8_t alarmMode;        // kept, not used by the noise logger
    Le32 settingTime;              // time count of the last programming; 0 = never programmed
    std::uint8_t startMode;        // 0 manual (button), otherwise immediately
    Le32 startTime;                // time count the recording began; 0 = none (instrument's)
    Le16 testRecords;              // readings recorded (instrument's)
    std::uint8_t lowAlarmSeen;     // instrument's: a lower-limit alarm occurred
    std::uint8_t highAlarmSeen;    // instrument's: an upper-limit alarm occurred
    std::uint8_t reserved77[3];    // kept as received
};
static_assert(alignof(ParamBlock) == 1);
static_assert(std::is_trivial_v<ParamBlock>);

static_assert(sizeof(ParamBlock) == 80);
static_assert(offsetof(ParamBlock, serialNumber) == 1);
static_assert(offsetof(ParamBlock, testName) == 11);
static_assert(offsetof(ParamBlock, reserved47) == 47);
static_assert(offsetof(ParamBlock, spareWord) == 49);
static_assert(offsetof(ParamBlock, totalRecords) == 51);
static_assert(offsetof(ParamBlock, intervalValue) == 53);
static_assert(offsetof(ParamBlock, intervalUnit) == 54);
static_assert(offsetof(ParamBlock, workLedPeriod) == 55);
static_assert(offsetof(ParamBlock, unitBits) == 56);
static_assert(offsetof(ParamBlock, sampleSpeed) == 57);
static_assert(offsetof(ParamBlock, alarmLow) == 58);
static_assert(offsetof(ParamBlock, alarmHigh) == 60);
static_assert(offsetof(ParamBlock, weighting) == 62);
static_assert(offsetof(ParamBlock, alarmMode) == 63);
static_assert(offsetof(ParamBlock, settingTime) == 64);
static_assert(offsetof(ParamBlock, startMode) == 68);
static_assert(offsetof(ParamBlock, startTime) == 69);
static_assert(offsetof(ParamBlock, testRecords) == 73);
static_assert(offsetof(ParamBlock, lowAlarmSeen) == 75);
static_assert(offsetof(ParamBlock, highAlarmSeen) == 76);
static_assert(offsetof(ParamBlock, reserved77) == 77);

namespace ParamLimits {
inline constexpr int kSerialChars = 10;
inline constexpr int kTestNameChars = 18;
inline constexpr int kMaxTotalRecords = 32512;
inline constexpr int kNoAddress = 0xFF;
} // namespace ParamLimits

// An all-zero block: what the application holds before anything was read.
ParamBlock ZeroParamBlock();

// The block of a fresh, never-programmed instrument (the dialog's "Default").
ParamBlock DefaultParamBlock();

// Record interval in seconds: minutes and hours scaled, any other unit taken as seconds.
std::uint32_t IntervalSeconds(const ParamBlock &block);
