/*
 * Answers request frames from a memory that is brought up to the clock only when it is needed: no
 * timer runs, and CatchUp() computes the readings that have fallen due since the last call.
 * Handle() checks the frame, catches up and then acts on the command; the views and Memory() catch
 * up first as well. Written segments go to the programmed block, and StartRecording() copies that
 * block into the recording one, so new settings reach a recording only through a new start. Both
 * blocks stay in the instrument's byte order until a view converts them.
 */
#include "SimInstrument.h"

#include "Protocol.h"
#include "SimLevel.h"
#include "SimRandom.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Numbers in the instrument's blocks (offset, width), all most significant byte first.
struct NumberField {
    std::size_t offset;
    int width;
};
// Has to list the multi-byte numbers of ParamBlock at their offsets: one left out would cross over
// with its bytes in the wrong order. {69, 4} is the start time, {73, 2} the reading count.
constexpr NumberField kNumberFields[] = {{49, 2}, {51, 2}, {58, 2}, {60, 2}, {64, 4}, {69, 4}, {73, 2}};

// Block bytes the instrument owns and keeps when a block is written: start time, reading
// count, and the two alarm flags.
constexpr std::size_t kOwnedFirst = 69;
constexpr std::size_t kOwnedLast = 76;

namespace At {
constexpr std::size_t kTotalRecords = 51;
constexpr std::size_t kIntervalValue = 53;
constexpr std::size_t kIntervalUnit = 54;
constexpr std::size_t kSampleSpeed = 57;
constexpr std::size_t kAlarmLow = 58;
constexpr std::size_t kAlarmHigh = 60;
constexpr std::size_t kWeighting = 62;
constexpr std::size_t kStartMode = 68;
constexpr std::size_t kStartTime = 69;
constexpr std::size_t kTestRecords = 73;
constexpr std::size_t kLowAlarmSeen = 75;
constexpr std::size_t kHighAlarmSeen = 76;
} // namespace At

std::uint16_t Get16(const SimMemory::Block &b, std::size_t at) { return GetBigEndian16(b.data() + at); }
std::uint32_t Get32(const SimMemory::Block &b, std::size_t at) { return GetBigEndian32(b.data() + at); }
void Put16(SimMemory::Block &b, std::size_t at, std::uint16_t v) { PutBigEndian16(b.data() + at, v); }
void Put32(SimMemory::Block &b, std::size_t at, std::uint32_t v) { PutBigEndian32(b.data() + at, v); }

} // namespace

SimInstrument::SimInstrument(std::uint64_t seed, int records, SimClock::HostMs host, double accel)
    : m_clock(std::move(host), accel)
{
    m_memory.levelSeed = seed;
    const std::uint32_t now = m_clock.Now();
    const int n = std::clamp(records, 0, SimModel::kMemoryReadings);
    // For 100 readings this lies 500 seconds back. If the default block's unit means seconds,
    // CatchUp() then finds 500 / 5 + 1 = 101 due, caps that at the total of 100 and marks the
    // recording finished.
    const std::uint32_t start = now - static_cast<std::uint32_t>(n * SimModel::kFreshIntervalSeconds);

    ParamBlock block = DefaultParamBlock();
    block.intervalValue = SimModel::kFreshIntervalSeconds;
    block.totalRecords = static_cast<std::uint16_t>(n > 0 ? n : block.totalRecords);
    block.settingTime = start - 60; // programmed a minute before the button was pressed
    std::memcpy(block.serialNumber, SimModel::kFreshSerial, sizeof SimModel::kFreshSerial - 1);
    for (std::size_t i = 0; SimModel::kFreshTestName[i] != 0; ++i)
        block.testName[i] = SimModel::kFreshTestName[i];
    // Has to be in place before StartRecording(), which copies its settings from here.
    m_memory.programmed = ToInstrumentOrder(block);
    m_memory.hasSettings = true;
    if (n > 0) {
        StartRecording(start);
        CatchUp();
    }
    m_changed = false;
}

// The block keeps its numbers least significant byte first, the instrument most significant
// first: either way is a reversal of each number's bytes.
static SimMemory::Block SwapNumbers(SimMemory::Block bytes)
{
    for (const NumberField &f : kNumberFields)
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(f.offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(f.offset) + f.width);
    return bytes;
}

// A Block has exactly the size of ParamBlock, so the copy fills the struct; the offsets at the top
// therefore depend on that struct's layout.
ParamBlock SimInstrument::FromInstrumentOrder(const SimMemory::Block &bytes)
{
    const SimMemory::Block host = SwapNumbers(bytes);
    ParamBlock block;
    std::memcpy(&block, host.data(), sizeof block);
    return block;
}

SimMemory::Block SimInstrument::ToInstrumentOrder(const ParamBlock &block)
{
    SimMemory::Block bytes;
    std::memcpy(bytes.data(), &block, sizeof block);
    return SwapNumbers(bytes);
}

// Recording ------------------------------------------------------------------------------------

std::uint32_t SimInstrument::IntervalOfRecording() const
{
    // A stored 0 counts as 1, because CatchUp() divides by the result. The longest interval, 255
    // hours, is 918000 seconds and fits easily.
    const std::uint32_t value = std::max<std::uint32_t>(m_memory.recording[At::kIntervalValue], 1);
    switch (m_memory.recording[At::kIntervalUnit]) {
    case 1: return value * 60;
    case 2: return value * 3600;
    default: return value;
    }
}

int SimInstrument::TotalOfRecording() const
{
    // The 16-bit field can ask for up to 65535 readings; the cap keeps a recording within the
    // 32512 the memory holds.
    return std::min<int>(Get16(m_memory.recording, At::kTotalRecords), SimModel::kMemoryReadings);
}

// The copy also brings along whatever the programmed block has in the instrument's own fields, so
// these are set afterwards. No reading is taken here: callers follow with CatchUp(), which takes
// the first one at the start second. A total of 0 leaves the recording present but not active.
void SimInstrument::StartRecording(std::uint32_t start)
{
    SimMemory::Block &rec = m_memory.recording;
    rec = m_memory.programmed;
    Put32(rec, At::kStartTime, start);
    Put16(rec, At::kTestRecords, 0);
    rec[At::kLowAlarmSeen] = 0;
    rec[At::kHighAlarmSeen] = 0;
    m_memory.readings.clear();
    m_memory.hasRecording = true;
    m_memory.recordingActive = TotalOfRecording() > 0;
}

void SimInstrument::CatchUp()
{
    if (!m_memory.recordingActive)
        return;
    SimMemory::Block &rec = m_memory.recording;
    const std::uint32_t now = m_clock.Now();
    const std::uint32_t start = Get32(rec, At::kStartTime);
    // The clock can be set back to before the start. The unsigned subtraction below would then
    // wrap round and make the whole recording due at once; instead it stays active and waits for
    // the clock to reach the start again.
    if (now < start)
        return;
    const std::uint32_t interval = IntervalOfRecording();
    const auto total = static_cast<std::uint32_t>(TotalOfRecording());
    // The + 1 is the reading at the start itself: 12 seconds in, an interval of 5 gives 12 / 5 + 1
    // = 3 due, at 0, 5 and 10 seconds. With two already stored, the loop adds only the third. Each
    // level is computed for its own due second, not for now, so it does not matter how often or
    // how late this runs.
    const std::uint32_t due = std::min<std::uint32_t>((now - start) / interval + 1, total);
    const bool slow = rec[At::kSampleSpeed] != 0;
    const bool cWeighting = rec[At::kWeighting] != 0;
    const std::uint16_t low = Get16(rec, At::kAlarmLow);
    const std::uint16_t high = Get16(rec, At::kAlarmHigh);
    for (auto i = static_cast<std::uint32_t>(m_memory.readings.size()); i < due; ++i) {
        const std::uint16_t level = SimLevelAt(m_memory.levelSeed, start + i * interval, slow, cWeighting);
        m_memory.readings.push_back(level);
        // A level equal to a limit raises no alarm. The flags are only set here and stay set until
        // the next StartRecording().
        if (level < low)
            rec[At::kLowAlarmSeen] = 1;
        if (level > high)
            rec[At::kHighAlarmSeen] = 1;
    }
    Put16(rec, At::kTestRecords, static_cast<std::uint16_t>(m_memory.readings.size()));
    if (m_memory.readings.size() >= total)
        m_memory.recordingActive = false;
}

void SimInstrument::PressButton()
{
    // A recording whose time has run out is marked finished only by catching up; without this call
    // the press would be taken as one during a recording and ignored.
    CatchUp();
    if (!m_memory.hasSettings || m_memory.recordingActive)
        return;
    StartRecording(m_clock.Now());
    CatchUp();
    m_changed = true;
}

// Requests -------------------------------------------------------------------------------------

std::vector<std::uint8_t> SimInstrument::Reply(std::uint8_t command, std::span<const std::uint8_t> payload) const
{
    std::vector<std::uint8_t> reply;
    reply.reserve(payload.size() + 3);
    reply.push_back(Frame::kReplyStart);
    reply.push_back(command);
    reply.insert(reply.end(), payload.begin(), payload.end());
    // Either branch adds exactly one byte, so the reply's length does not tell whether sums are
    // sent.
    if (m_sendsSums) {
        reply.push_back(FrameChecksum(reply));
    } else {
        std::uint64_t h = 0;
        for (std::uint8_t b : reply)
            h = SimRandom::Mix(h ^ b);
        reply.push_back(static_cast<std::uint8_t>(h));
    }
    return reply;
}

bool SimInstrument::ApplyWriteSegment(std::uint8_t segment, std::span<const std::uint8_t> data)
{
    if (segment >= Frame::kSegmentCount)
        return false;
    for (std::size_t j = 0; j < data.size(); ++j) {
        const std::size_t at = segment * Frame::kSegmentBytes + j;
        // Bytes beyond the end of the block and those in the owned range 69 to 76 are dropped
        // without failing the write, so the segment is still acknowledged.
        if (at < m_memory.programmed.size() && (at < kOwnedFirst || at > kOwnedLast))
            m_memory.programmed[at] = data[j];
    }
    // The segment number alone decides that the block is complete; which segments came before is
    // not recorded, so the last one has to be sent last. Earlier segments leave a running
    // recording alone.
    if (segment == Frame::kSegmentCount - 1) {
        // The whole block is in: new settings end any recording in progress, and start a new
        // one at once when the start mode says so; otherwise the button starts it.
        m_memory.hasSettings = true;
        m_memory.recordingActive = false;
        if (m_memory.programmed[At::kStartMode] != 0) {
            StartRecording(m_clock.Now());
            CatchUp();
        }
    }
    m_changed = true;
    return true;
}

std::vector<std::uint8_t> SimInstrument::Handle(std::span<const std::uint8_t> request)
{
    if (request.size() < 3 || request[0] != Frame::kRequestStart)
        return {};
    const std::uint8_t command = request[1];
    const CommandShape *shape = FindCommandShape(command);
    // The cases below index the payload without length checks of their own and rely on this exact
    // length. An unknown command has no shape and gets silence.
    if (shape == nullptr || request.size() != shape->requestLength
        || request.back() != FrameChecksum(request.first(request.size() - 1)))
        return {};
    // Has to come before the command acts: readings due by the old clock are stored before a new
    // time is set, and those due before a stop are kept.
    CatchUp();

    switch (command) {
    case Command::kIdentify: {
        std::uint8_t payload[8] = {};
        std::memcpy(payload, Frame::kIdentity, Frame::kIdentityBytes);
        return Reply(command, payload);
    }
    case Command::kLiveValues: {
        const LiveValues live = Live();
        std::uint8_t p[15];
        PutBigEndian32(p, live.deviceTime);
        PutBigEndian16(p + 4, live.storedCount);
        p[6] = live.statusBits;
        p[7] = live.recordingFlag;
        p[8] = live.modeBits;
        PutBigEndian16(p + 9, live.level);
        PutBigEndian16(p + 11, live.lowLimit);
        PutBigEndian16(p + 13, live.highLimit);
        return Reply(command, p);
    }
    case Command::kSetClock: {
        // The recording's start time stays as it is, so the next catch-up measures from it to the
        // new time: setting the clock 60 seconds ahead at a 5-second interval makes 12 more
        // readings due, up to the total.
        m_clock.Set(GetBigEndian32(&request[2]));
        m_changed = true;
        const std::uint8_t ack[] = {Frame::kAck};
        return Reply(command, ack);
    }
    case Command::kControl: {
        // Stop ends a recording; download preparation needs nothing more than the catch-up
        // above: the readings taken so far are the ones offered.
        if (request[3] == ControlOp::kStop)
            m_memory.recordingActive = false;
        else if (request[3] != ControlOp::kPrepareDownload)
            return {};
        m_changed = true;
        const std::uint8_t ack[] = {Frame::kAck};
        return Reply(command, ack);
    }
    case Command::kWriteParams: {
        if (!ApplyWriteSegment(request[2], request.subspan(3, Frame::kSegmentBytes)))
            return {};
        const std::uint8_t echo[] = {request[2]};
        return Reply(command, echo);
    }
    case Command::kReadParams:
    case Command::kReadRecParams: {
        const std::uint8_t segment = request[2];
        if (segment >= Frame::kSegmentCount)
            return {};
        const SimMemory::Block &block = command == Command::kReadParams ? m_memory.programmed : m_memory.recording;
        std::uint8_t p[1 + Frame::kSegmentBytes] = {segment};
        for (std::size_t j = 0; j < Frame::kSegmentBytes; ++j) {
            const std::size_t at = segment * Frame::kSegmentBytes + j;
            // Segments can reach past the end of the block; the bytes there read as 0, which keeps
            // each reply the same length.
            p[1 + j] = at < block.size() ? block[at] : 0;
        }
        return Reply(command, p);
    }
    case Command::kReadRecords: {
        const std::uint16_t number = GetBigEndian16(&request[2]);
        std::uint8_t p[2 + Frame::kRecordBytes] = {request[2], request[3]};
        for (int j = 0; j < SimModel::kReadingsPerBlock; ++j) {
            // Block 2 covers readings 26 to 38. With 30 stored, its first four are real and the
            // other nine read as erased; a block wholly past the end is still answered.
            const std::size_t i = static_cast<std::size_t>(number) * SimModel::kReadingsPerBlock + j;
            const std::uint16_t v = i < m_memory.readings.size() ? m_memory.readings[i] : SimModel::kErasedReading;
            p[2 + 2 * j] = static_cast<std::uint8_t>(v);
            p[3 + 2 * j] = static_cast<std::uint8_t>(v >> 8);
        }
        return Reply(command, p);
    }
    default:
        return {};
    }
}

// State and views ------------------------------------------------------------------------------

SimMemory SimInstrument::Memory()
{
    CatchUp();
    // The two times are filled in on the copy only; the clock keeps its own base, and those in
    // m_memory are not kept current.
    SimMemory memory = m_memory;
    memory.hostMs = m_clock.HostNowMs();
    memory.deviceMs = m_clock.NowMs();
    return memory;
}

void SimInstrument::Restore(const SimMemory &memory)
{
    // Catching up needs both the restored memory and the restored clock, so it comes last; it adds
    // the readings that have fallen due since the state was saved.
    m_memory = memory;
    m_clock.Restore(memory.deviceMs, memory.hostMs);
    CatchUp();
    m_changed = false;
}

// CatchUp() does not set the flag: a reading that falls due is no change to save, since it can be
// computed again from the seed and the start time.
bool SimInstrument::TakeChanged() { return std::exchange(m_changed, false); }

ParamBlock SimInstrument::ProgrammedBlock()
{
    CatchUp();
    return FromInstrumentOrder(m_memory.programmed);
}

ParamBlock SimInstrument::RecordingBlock()
{
    CatchUp();
    return FromInstrumentOrder(m_memory.recording);
}

std::vector<std::uint16_t> SimInstrument::Readings()
{
    CatchUp();
    return m_memory.readings;
}

LiveValues SimInstrument::Live()
{
    CatchUp();
    // Modes and limits come from the programmed block, not the recording's, so they can differ
    // from those a running recording uses while new segments are arriving.
    const SimMemory::Block &prog = m_memory.programmed;
    LiveValues live;
    live.deviceTime = m_clock.Now();
    live.storedCount = static_cast<std::uint16_t>(m_memory.readings.size());
    live.statusBits = static_cast<std::uint8_t>((m_memory.hasSettings ? LiveValues::kHasSettings : 0)
                                                | (m_memory.hasRecording ? LiveValues::kHasRecording : 0));
    live.recordingFlag = m_memory.recordingActive ? 1 : 0;
    const bool slow = prog[At::kSampleSpeed] != 0;
    const bool cWeighting = prog[At::kWeighting] != 0;
    live.modeBits = static_cast<std::uint8_t>((slow ? 0x10 : 0) | (cWeighting ? 0x01 : 0));
    // Uses the same function and seed as CatchUp(), so at a due second the live level equals the
    // stored reading if the modes are the same.
    live.level = SimLevelAt(m_memory.levelSeed, live.deviceTime, slow, cWeighting);
    live.lowLimit = Get16(prog, At::kAlarmLow);
    live.highLimit = Get16(prog, At::kAlarmHigh);
    live.valid = 1;
    return live;
}
