#pragma once
// How data crosses the CH9326 chip, as pure functions: the chip is a generic HID device with
// 32-byte input and output reports and no report id. In both directions byte 0 of a report is
// the number of valid data bytes that follow (0..31); longer data is split into pieces of at
// most 31 bytes, and input reports with a count of 0 may arrive and carry nothing.
//
// The serial line is set by a 32-byte output report on the control pipe:
//   0     FF  the set-up command
//   1     C0 | parity bits | 04 for one stop bit | data bits (5..8 as 0..3)
//   2-3   baud code, high byte first (115200: 83 CC; the chip starts at 9600: 82 B2)
//   4     receive interval: the chip passes on what it has after this much silence (10: ~3 ms)
//   5-31  zero

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Ch9326 {

inline constexpr std::size_t kReportSize = 32;
inline constexpr std::size_t kReportData = 31;

inline constexpr std::uint8_t kSetupCommand = 0xFF;
inline constexpr std::uint8_t kSetupBase = 0xC0;
inline constexpr std::uint8_t kOneStopBit = 0x04;
// Parity bits of the chip: none 00, odd 08, even 18, space 38. The program asks only for none.
inline constexpr std::uint8_t kParityNone = 0x00;

// After the first piece of a reply, the reply is taken as complete when no further piece has
// come for this long. The chip sends a reply's pieces back to back, so a gap this long means the
// instrument has finished.
inline constexpr int kReplySettleMs = 20;

using Report = std::array<std::uint8_t, kReportSize>;

// The set-up arguments the bridge accepts, with what they mean to the chip. Indices not listed
// are refused.
struct BaudRate {
    int index;
    int baud;
    std::uint16_t code;
};
inline constexpr BaudRate kBaudRates[] = {
    {13, 115200, 0x83CC},
};
struct ParityChoice {
    int index;
    std::uint8_t bits;
};
inline constexpr ParityChoice kParities[] = {
    {4, kParityNone},
};
inline constexpr int kOneStopBitIndex = 1;
inline constexpr int kFirstDataBitsIndex = 1; // 1..4 = 5..8 data bits
inline constexpr int kLastDataBitsIndex = 4;

// The set-up report for the bridge's rate arguments; none when an argument is not supported.
// (13, 4, 1, 4, 16) gives FF C7 83 CC 10 and zeros.
std::optional<Report> LineSetupReport(int baud, int parity, int stopBits, int dataBits, int interval);

// The output reports that carry data, in order; none for no data.
std::vector<Report> SplitIntoReports(std::span<const std::uint8_t> data);

// Collects the pieces of one reply from input reports. The reply ends when the caller's buffer
// is full, when the line has been quiet for the settle time after data, or when nothing at all
// came within the read time-out.
class ReplyAssembler
{
public:
    ReplyAssembler(std::size_t capacity, int timeoutMs, int settleMs, std::int64_t startMs);

    // One input report as read; a count beyond the bytes present is cut to what is present.
    void Feed(std::span<const std::uint8_t> report, std::int64_t nowMs);

    // How long the next read may wait for a report, or -1 when the reply is complete.
    int WaitMs(std::int64_t nowMs) const;

    bool Received() const { return !m_data.empty(); }
    std::span<const std::uint8_t> Data() const { return m_data; }

private:
    std::size_t m_capacity;
    int m_timeoutMs;
    int m_settleMs;
    std::int64_t m_startMs;
    std::int64_t m_lastDataMs = 0;
    std::vector<std::uint8_t> m_data;
};

} // namespace Ch9326
