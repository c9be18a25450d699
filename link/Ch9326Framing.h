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
//   4     receive interval: the chip passes on what it has after this much silence (16: ~3 ms)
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

// Collects the pieces of one reply from input reports. The caller knows how long the reply must
// be: the reply ends as soon as that many bytes have come (or the buffer is full), without
// waiting for the line to fall silent, or when the read time-out has passed.
class ReplyAssembler
{
public:
    // expected: the reply's length; 0 or more than capacity: the buffer's size.
    ReplyAssembler(std::size_t capacity, std::size_t expected, int timeoutMs, std::int64_t startMs);

    // One input report as read; a count beyond the bytes present is cut to what is present.
    // Bytes beyond the buffer's size are dropped.
    void Feed(std::span<const std::uint8_t> report);

    // How long the next read may wait for a report, or -1 when the reply is complete or the
    // time-out has passed.
    int WaitMs(std::int64_t nowMs) const;

    bool Complete() const { return m_data.size() >= m_target; }
    bool Full() const { return m_data.size() >= m_capacity; }
    bool Received() const { return !m_data.empty(); }
    std::span<const std::uint8_t> Data() const { return m_data; }

private:
    std::size_t m_capacity;
    std::size_t m_target;
    std::int64_t m_deadlineMs;
    std::vector<std::uint8_t> m_data;
};

} // namespace Ch9326
