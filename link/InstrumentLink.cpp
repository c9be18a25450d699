/*
 * Turns each instrument command into a locked write and read over the bridge, and hands on a
 * reply's payload only after its frame rule and then the learnt checksum have accepted it. Public
 * methods take m_mutex once and call down into the Locked helpers, which expect it held; the mutex
 * is not recursive, so a helper must not call a public method that locks. A failed exchange
 * returns false and leaves the handle open, so closing or reconnecting is up to the caller.
 */
#include "InstrumentLink.h"

#include "BridgeSettings.h"
#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "ManualResetEvent.h"
#include "ParamWire.h"
#include "Protocol.h"

#include <cstring>
#include <ctime>

InstrumentLink::InstrumentLink(Bridge &bridge, LiveValues &live)
    : m_bridge(bridge), m_live(live), m_now([] { return static_cast<std::int64_t>(std::time(nullptr)); })
{
}

void InstrumentLink::SetRefreshDisplay(std::function<void()> refresh) { m_refreshDisplay = std::move(refresh); }

// Neither this nor SetRefreshDisplay takes the lock, so both are to be called before another
// thread uses the link.
void InstrumentLink::SetClock(std::function<std::int64_t()> now) { m_now = std::move(now); }

std::optional<std::uint32_t> InstrumentLink::NowCount() const { return CountFromTime(m_now()); }

// Connection ---------------------------------------------------------------------------------

bool InstrumentLink::OpenLocked()
{
    // A handle still held would be overwritten here, so callers come with the link closed:
    // ConnectAttempt closes first, and EnsureOpenLocked calls only when the flag is 0.
    const BridgeHandle handle = m_bridge.OpenDevice(BridgeSettings::kVendorId, BridgeSettings::kProductId);
    if (handle == kNoHandle)
        return false;
    m_hDevice = handle;
    m_bDeviceOpen = 1;
    m_checksum.Reset(); // the device on this handle may be another instrument
    return true;
}

// Harmless when nothing is open. The checksum state is left alone, so ChecksumState and
// DownloadHadSpoiltReply still answer for the last connection until the next open.
void InstrumentLink::CloseLocked()
{
    if (m_bDeviceOpen && m_hDevice != kNoHandle)
        m_bridge.CloseDevice(m_hDevice);
    m_bDeviceOpen = 0;
    m_hDevice = kNoHandle;
}

bool InstrumentLink::EnsureOpenLocked() { return m_bDeviceOpen || OpenLocked(); }

bool InstrumentLink::ConnectAttempt()
{
    {
        // The scope ends before Identify, which takes the same mutex and would deadlock inside it.
        // If another thread closes the link in between, Identify finds the flag at 0 and returns
        // false.
        std::lock_guard lock(m_mutex);
        CloseLocked();
        if (!OpenLocked())
            return false;
        m_bridge.SetRate(m_hDevice, BridgeSettings::kRateBaud, BridgeSettings::kRateParity,
                         BridgeSettings::kRateStopBits, BridgeSettings::kRateDataBits, BridgeSettings::kRateInterval);
        m_bridge.SetTimeOut(m_hDevice, BridgeSettings::kWriteTimeoutMs, BridgeSettings::kReadTimeoutMs);
    }
    return Identify();
}

void InstrumentLink::Close()
{
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

bool InstrumentLink::SetLineRate()
{
    std::lock_guard lock(m_mutex);
    if (!m_bDeviceOpen)
        return false;
    m_bridge.SetRate(m_hDevice, BridgeSettings::kRateBaud, BridgeSettings::kRateParity, BridgeSettings::kRateStopBits,
                     BridgeSettings::kRateDataBits, BridgeSettings::kRateInterval);
    m_bridge.SetTimeOut(m_hDevice, BridgeSettings::kWriteTimeoutMs, BridgeSettings::kReadTimeoutMs);
    return true;
}

bool InstrumentLink::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_bDeviceOpen != 0;
}

BridgeHandle InstrumentLink::Handle() const
{
    std::lock_guard lock(m_mutex);
    return m_hDevice;
}

ReplyChecksum::State InstrumentLink::ChecksumState() const
{
    std::lock_guard lock(m_mutex);
    return m_checksum.Current();
}

bool InstrumentLink::DownloadHadSpoiltReply() const
{
    // A mismatch proves a spoilt reply only once checking is on; before that the instrument may
    // simply send no sums. With the count at 2 when the download began, one mismatching segment
    // makes it 3, and three matching replies in a row then make this true.
    std::lock_guard lock(m_mutex);
    return m_checksum.Current() == ReplyChecksum::State::Checking
        && m_checksum.LearningMismatches() != m_mismatchesAtDownload;
}

// One exchange ---------------------------------------------------------------------------------

bool InstrumentLink::WriteLocked(const Request &request, ManualResetEvent *event)
{
    return m_bridge.WriteData(m_hDevice, request.bytes.data(), static_cast<int>(request.length), event);
}

bool InstrumentLink::ReadLocked(const ReplyRule &rule, ManualResetEvent *event, Reply &reply)
{
    // The length goes in as the room in the buffer and comes back as the bytes received. The room
    // must not exceed the 100 bytes Reply holds.
    reply.length = BridgeSettings::kReadBufferSize;
    if (!m_bridge.ReadData(m_hDevice, reply.bytes.data(), &reply.length, static_cast<int>(rule.length), event))
        return false;
    if (reply.length < 0 || reply.length > BridgeSettings::kReadBufferSize)
        return false; // a bridge that reports more than it was given room for is not believed
    // The order matters: Accept also learns from what it is given, so a reply that fails its frame
    // rule must not reach it as evidence.
    return AcceptReply(reply.View(), rule) && m_checksum.Accept(reply.View());
}

bool InstrumentLink::ExchangeLocked(const Request &request, const ReplyRule &rule, ManualResetEvent *event,
                                    Reply &reply)
{
    return WriteLocked(request, event) && ReadLocked(rule, event, reply);
}

// Exchanges ------------------------------------------------------------------------------------

bool InstrumentLink::Identify()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_bDeviceOpen)
            return false;
        ManualResetEvent event(true);
        Reply reply;
        if (!ExchangeLocked(BuildIdentifyRequest(), IdentifyRule(), &event, reply))
            return false;
    }
    // Reached only after an accepted identity; a failed attempt keeps the earlier type.
    g_nDevType = kNoiseLoggerType;
    return true;
}

bool InstrumentLink::ReadLiveValues()
{
    {
        std::lock_guard lock(m_mutex);
        if (!EnsureOpenLocked())
            return false;
        ManualResetEvent event(true);
        Reply reply;
        if (!ExchangeLocked(BuildLiveValuesRequest(), LiveValuesRule(), &event, reply))
            return false;
        // Decoding leaves the valid flag alone, so it is set afterwards. A failed exchange changes
        // neither the values nor the flag.
        DecodeLiveValues(reply.View(), m_live);
        m_live.valid = 1;
    }
    // With the lock released, the callback may itself call the link, for instance IsOpen, without
    // deadlock.
    if (m_refreshDisplay)
        m_refreshDisplay();
    return true;
}

bool InstrumentLink::SetDeviceClock()
{
    std::lock_guard lock(m_mutex);
    if (!EnsureOpenLocked())
        return false;
    // Taken after the open, so time spent opening does not make the count stale.
    const std::optional<std::uint32_t> now = NowCount();
    if (!now)
        return false;
    ManualResetEvent event(true);
    Reply reply;
    return ExchangeLocked(BuildClockRequest(*now), AckRule(Command::kSetClock), &event, reply);
}

bool InstrumentLink::SendControlLocked(std::uint8_t op)
{
    if (!m_bDeviceOpen)
        return false;
    ManualResetEvent event(true);
    Reply reply;
    return ExchangeLocked(BuildControlRequest(op), AckRule(Command::kControl), &event, reply);
}

bool InstrumentLink::SendControl(std::uint8_t op)
{
    std::lock_guard lock(m_mutex);
    return SendControlLocked(op);
}

bool InstrumentLink::ReadParamBlock(ParamMode mode, ParamBlock &block)
{
    std::lock_guard lock(m_mutex);
    if (!EnsureOpenLocked())
        return false;
    std::uint8_t command = Command::kReadRecParams;
    // A refused control command does not end the read; the result depends on the segments alone.
    switch (mode) {
    case ParamMode::Programmed: command = Command::kReadParams; break;
    case ParamMode::Recording: break;
    case ParamMode::Stop: SendControlLocked(ControlOp::kStop); break; // its result is not used
    case ParamMode::Download: SendControlLocked(ControlOp::kPrepareDownload); break;
    }
    // Marked after the control command, so a mismatch in its acknowledgement is not charged to the
    // download: if that reply raises the count from 4 to 5, the mark is 5.
    if (mode == ParamMode::Download) // what the download keeps starts with the segments
        m_mismatchesAtDownload = m_checksum.LearningMismatches();

    // Segments land in a scratch area; the caller's block is touched only when all arrived.
    std::array<std::uint8_t, kParamWireBytes> scratch{};
    ManualResetEvent event(true);
    for (int s = 0; s < Frame::kSegmentCount; ++s) {
        const auto segment = static_cast<std::uint8_t>(s);
        Reply reply;
        if (!ExchangeLocked(BuildParamReadRequest(command, segment), SegmentRule(command, segment), &event, reply))
            return false;
        const auto payload = SegmentPayload(reply.View());
        // Segment 2 lands at bytes 54 to 80, which fills the 81 exactly.
        std::memcpy(scratch.data() + s * Frame::kSegmentBytes, payload.data(), payload.size());
    }
    UnpackParamBlock(scratch, block);
    return true;
}

bool InstrumentLink::WriteParamBlock(ParamBlock &block)
{
    std::lock_guard lock(m_mutex);
    const std::optional<std::uint32_t> now = NowCount();
    if (!now || !EnsureOpenLocked())
        return false;
    // Stamped before packing so that the time travels in the segments. The stamp stays in the
    // caller's block even if a segment then fails, and segments already acknowledged are not taken
    // back.
    block.settingTime = *now;
    std::array<std::uint8_t, kParamStagingBytes> staging;
    PackParamBlock(block, staging);

    ManualResetEvent event(true);
    for (int s = 0; s < Frame::kSegmentCount; ++s) {
        const auto segment = static_cast<std::uint8_t>(s);
        const std::span<const std::uint8_t, Frame::kSegmentBytes> data(staging.data() + s * Frame::kSegmentBytes,
                                                                        Frame::kSegmentBytes);
        Reply reply;
        if (!ExchangeLocked(BuildParamWriteRequest(segment, data), SegmentRule(Command::kWriteParams, segment),
                            &event, reply))
            return false;
    }
    return true;
}

bool InstrumentLink::ReadRecordBlock(std::uint16_t block, std::span<std::uint8_t, 26> dest, int recordSize,
                                     ManualResetEvent *event)
{
    // Guards the division below, before anything is opened or sent.
    if (recordSize <= 0)
        return false;
    std::lock_guard lock(m_mutex);
    if (!EnsureOpenLocked())
        return false;
    const Request request = BuildRecordRequest(block);
    const ReplyRule rule = BlockRule(block);
    Reply reply;
    bool accepted = false;
    // Each round sends the whole request again, two at most. The rule carries the block number, so
    // a late reply for another block is refused: block 0x0102 needs 01 02 in bytes 2 and 3.
    for (int attempt = 0; attempt < 2 && !accepted; ++attempt) {
        if (!WriteLocked(request, event))
            return false;
        accepted = ReadLocked(rule, event, reply);
    }
    if (!accepted)
        return false;
    const auto size = static_cast<std::size_t>(recordSize);
    // Rounds down to whole readings: size 4 gives 4 * 6 = 24, and the last two bytes of dest keep
    // their old content. A size above 26 gives 0, so nothing is copied though the result is true.
    const std::size_t whole = size * (Frame::kRecordBytes / size);
    const auto payload = RecordPayload(reply.View());
    std::memcpy(dest.data(), payload.data(), whole);
    return true;
}
