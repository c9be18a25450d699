#pragma once
// The exchanges with the instrument: each writes one request through the bridge, reads one
// reply, checks it and stores its payload. Exchanges report only success or failure; the
// caller decides what the user sees.
//
// The link owns the bridge handle (m_hDevice) and its open flag (m_bDeviceOpen). Every exchange
// but Identify and SendControl first opens the bridge when it is not open (the open alone: the
// line keeps the rate it was set to). One mutex covers the handle and every bridge call, so a
// Close from the user-interface thread (a removal notice) waits for an exchange the download
// worker has in progress instead of closing the handle under it.
//
// Replies are checked by their length, first byte, echo and the command's own rule, and by
// their last byte as the sum of the others once the connection has shown that the instrument
// sends it (ReplyChecksum; learnt anew with every open, under the same lock, so the download
// worker and the user-interface thread see one decision).
//
// Threads: any, one exchange at a time. The refresh callback runs on the caller's thread,
// after the lock is released.

#include "Bridge.h"
#include "ParamBlock.h"
#include "LiveValues.h"
#include "ReplyChecksum.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

class ManualResetEvent;
struct ReplyRule;
struct Request;

class InstrumentLink
{
public:
    // Which parameter set ReadParamBlock reads, and what it sends first.
    enum class ParamMode {
        Programmed, // command 0x05
        Recording,  // command 0x06
        Stop,       // control "stop recording", then 0x06
        Download,   // control "prepare download", then 0x06
    };

    // live: where ReadLiveValues stores accepted values (the program's g_LiveValues).
    InstrumentLink(Bridge &bridge, LiveValues &live);
    InstrumentLink(const InstrumentLink &) = delete;
    InstrumentLink &operator=(const InstrumentLink &) = delete;

    // Called after every accepted live-values reply (the meter view's RefreshDisp).
    void SetRefreshDisplay(std::function<void()> refresh);
    // The PC's clock in seconds since 1970 UTC; the system clock unless a test sets another.
    void SetClock(std::function<std::int64_t()> now);

    // The PC's clock, seconds since 1970 UTC, and its local wall-clock reading as a time count:
    // none past 2106-02-07 06:28:15 (or before 1970), which the instrument cannot be set to.
    std::int64_t Now() const { return m_now(); }
    std::optional<std::uint32_t> NowCount() const;

    // Connection. ConnectAttempt: close if open, open, set the line rate and time-outs,
    // identify; true when identification passed (the handle stays open after a failed one).
    bool ConnectAttempt();
    // Closes the handle if open; waits for an exchange in progress.
    void Close();
    // Sets the line rate and time-outs on the open handle (start of a download); false when no
    // handle is open.
    bool SetLineRate();
    bool IsOpen() const;
    BridgeHandle Handle() const;

    // What this connection has shown of the replies' last byte.
    ReplyChecksum::State ChecksumState() const;
    // True when the instrument is now known to end its replies with their sum and a reply
    // accepted while that was not yet known did not, since the segments of the last
    // ReadParamBlock in download mode: the download's data then holds a reply spoilt on the
    // line.
    bool DownloadHadSpoiltReply() const;

    // Exchanges.
    // Identification on the open handle (never opens); sets g_nDevType on success.
    bool Identify();
    // Fills the live values (and their valid flag), then calls the refresh callback.
    bool ReadLiveValues();
    // Sets the instrument's clock to the PC's current local wall-clock time; false, with nothing
    // sent, when that has no count (NowCount).
    bool SetDeviceClock();
    // Control command on the open handle (never opens); only ReadParamBlock sends it.
    bool SendControl(std::uint8_t op);
    // Reads the three segments; block changes only when all three were accepted.
    bool ReadParamBlock(ParamMode mode, ParamBlock &block);
    // Stamps block.settingTime with the PC's time, then writes the three segments; false, with
    // nothing sent and block unchanged, when the PC's time has no count.
    bool WriteParamBlock(ParamBlock &block);
    // One record block into dest: of the 26 reading bytes, the whole readings of recordSize
    // bytes each are copied. A missing or rejected reply is asked for once more (a failed write
    // is not). event: the download event. The record size is the caller's, taken when the
    // download began, so the worker never reads the device type the other thread may set.
    bool ReadRecordBlock(std::uint16_t block, std::span<std::uint8_t, 26> dest, int recordSize,
                         ManualResetEvent *event);

private:
    struct Reply {
        std::array<std::uint8_t, 100> bytes{};
        int length = 0;
        std::span<const std::uint8_t> View() const { return {bytes.data(), static_cast<std::size_t>(length)}; }
    };

    bool OpenLocked();
    void CloseLocked();
    bool EnsureOpenLocked();
    bool WriteLocked(const Request &request, ManualResetEvent *event);
    bool ReadLocked(const ReplyRule &rule, ManualResetEvent *event, Reply &reply);
    bool ExchangeLocked(const Request &request, const ReplyRule &rule, ManualResetEvent *event, Reply &reply);
    bool SendControlLocked(std::uint8_t op);

    Bridge &m_bridge;
    LiveValues &m_live;
    std::function<void()> m_refreshDisplay;
    std::function<std::int64_t()> m_now;

    mutable std::mutex m_mutex; // the handle and every bridge call
    BridgeHandle m_hDevice = kNoHandle;
    int m_bDeviceOpen = 0;
    ReplyChecksum m_checksum;              // reset with every open
    std::uint64_t m_mismatchesAtDownload = 0; // m_checksum's learning mismatches at download start
};
