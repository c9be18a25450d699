#pragma once
// A model of the ZN-504 logger as the program meets it through its serial line: it answers one
// request with one reply, keeps a programmed and a recording parameter block, a clock, the
// readings of its recording and the flags behind its status bits, records at the programmed
// interval as its clock runs, and stops or prepares a download on command.
//
// The instrument's habits: it keeps its parameter blocks with numbers most significant byte
// first and sends them so; it sends readings least significant byte first; it ignores the
// fields it owns (start time, reading count, alarm flags) when a block is written; it stays
// silent on a request whose checksum or length is wrong or whose command it does not know; the
// last byte of its replies is the sum of the bytes before it (or, set so, another byte: an
// instrument that sends no sum).
//
// Not thread-safe: SimCable serialises the calls.

#include "LiveValues.h"
#include "ParamBlock.h"
#include "SimClock.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What the instrument keeps, and what a state file holds.
struct SimMemory {
    using Block = std::array<std::uint8_t, sizeof(ParamBlock)>; // the instrument's byte order
    Block programmed{};
    Block recording{};
    bool hasSettings = false;     // status bit 0
    bool hasRecording = false;    // status bit 1
    bool recordingActive = false; // sampling into memory
    std::vector<std::uint16_t> readings;
    std::uint64_t levelSeed = 1;  // what it hears (see SimLevelAt)
    std::int64_t deviceMs = 0;    // the clock's reading ...
    std::int64_t hostMs = 0;      // ... at this PC time (ms since 1970 UTC)
};

namespace SimModel {
inline constexpr int kMemoryReadings = 32512;
inline constexpr int kReadingsPerBlock = 13;
inline constexpr std::uint16_t kErasedReading = 0xFFFF; // memory past the recording
inline constexpr int kFreshIntervalSeconds = 5;
inline constexpr char kFreshSerial[] = "SIM0504";
inline constexpr char16_t kFreshTestName[] = u"Simulated";
} // namespace SimModel

class SimInstrument
{
public:
    // A fresh instrument: programmed with the default settings and holding a finished recording
    // of `records` readings (none for 0) that ended at the clock's current time.
    SimInstrument(std::uint64_t seed, int records, SimClock::HostMs host, double accel);

    // One request (bytes as written on the line); the reply, or nothing when it stays silent.
    std::vector<std::uint8_t> Handle(std::span<const std::uint8_t> request);

    // Whether the last byte of a reply is the sum of the bytes before it (the default). When not,
    // it is a byte made from the reply's other bytes, which equals their sum only by chance.
    void SetSendsSums(bool sums) { m_sendsSums = sums; }

    // The button on the instrument: starts a recording with the programmed settings when it
    // has some and is not recording.
    void PressButton();

    // The memory brought up to the clock's time, with the clock's reading.
    SimMemory Memory();
    void Restore(const SimMemory &memory);
    // True once after a change a state file should keep (a write, clock, control, button).
    bool TakeChanged();

    // Views (brought up to date first).
    ParamBlock ProgrammedBlock();
    ParamBlock RecordingBlock();
    std::vector<std::uint16_t> Readings();
    LiveValues Live();
    SimClock &Clock() { return m_clock; }

    // Conversions between the program's block and the instrument's byte order.
    static ParamBlock FromInstrumentOrder(const SimMemory::Block &bytes);
    static SimMemory::Block ToInstrumentOrder(const ParamBlock &block);

private:
    std::vector<std::uint8_t> Reply(std::uint8_t command, std::span<const std::uint8_t> payload) const;
    void CatchUp();
    void StartRecording(std::uint32_t start);
    std::uint32_t IntervalOfRecording() const;
    int TotalOfRecording() const;
    bool ApplyWriteSegment(std::uint8_t segment, std::span<const std::uint8_t> data);

    SimClock m_clock;
    SimMemory m_memory;
    bool m_changed = false;
    bool m_sendsSums = true;
};
