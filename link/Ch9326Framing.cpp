/*
 * Turns line settings and request bytes into the chip's reports, and joins input reports back into
 * one reply. Nothing here does I/O or reads a clock: the caller passes the time in. For a reply it
 * asks WaitMs how long to read, hands what came to Feed, and repeats until WaitMs gives -1.
 */
#include "Ch9326Framing.h"

#include <algorithm>

namespace Ch9326 {

std::optional<Report> LineSetupReport(int baud, int parity, int stopBits, int dataBits, int interval)
{
    const auto rate = std::find_if(std::begin(kBaudRates), std::end(kBaudRates),
                                   [baud](const BaudRate &r) { return r.index == baud; });
    const auto par = std::find_if(std::begin(kParities), std::end(kParities),
                                  [parity](const ParityChoice &p) { return p.index == parity; });
    if (rate == std::end(kBaudRates) || par == std::end(kParities) || stopBits != kOneStopBitIndex
        || dataBits < kFirstDataBitsIndex || dataBits > kLastDataBitsIndex || interval < 0 || interval > 0xFF)
        return std::nullopt;
    Report report{};
    report[0] = kSetupCommand;
    // Data bits index 4 becomes 3, so C0 | 00 | 04 | 03 gives C7.
    report[1] = static_cast<std::uint8_t>(kSetupBase | par->bits | kOneStopBit | (dataBits - kFirstDataBitsIndex));
    report[2] = static_cast<std::uint8_t>(rate->code >> 8);
    report[3] = static_cast<std::uint8_t>(rate->code);
    report[4] = static_cast<std::uint8_t>(interval);
    return report;
}

std::vector<Report> SplitIntoReports(std::span<const std::uint8_t> data)
{
    std::vector<Report> reports;
    // 70 bytes give reports of 31, 31 and 8 data bytes; the rest of the last one stays zero.
    for (std::size_t at = 0; at < data.size(); at += kReportData) {
        const std::size_t n = std::min(kReportData, data.size() - at);
        Report report{};
        report[0] = static_cast<std::uint8_t>(n);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, report.begin() + 1);
        reports.push_back(report);
    }
    return reports;
}

// The target is capped at capacity because Feed stores no more than that: a larger target could
// never be reached, and each read would last until its time-out.
ReplyAssembler::ReplyAssembler(std::size_t capacity, std::size_t expected, int timeoutMs, std::int64_t startMs)
    : m_capacity(capacity), m_target(expected > 0 ? std::min(expected, capacity) : capacity),
      m_deadlineMs(startMs + std::max(timeoutMs, 0))
{
    m_data.reserve(capacity);
}

void ReplyAssembler::Feed(std::span<const std::uint8_t> report)
{
    if (report.empty())
        return;
    const std::size_t count = std::min<std::size_t>({report[0], kReportData, report.size() - 1});
    const std::size_t take = std::min(count, m_capacity - m_data.size());
    m_data.insert(m_data.end(), report.begin() + 1, report.begin() + 1 + static_cast<std::ptrdiff_t>(take));
}

int ReplyAssembler::WaitMs(std::int64_t nowMs) const
{
    if (Complete())
        return -1;
    const std::int64_t left = m_deadlineMs - nowMs;
    // No time left counts as passed, so a wait of 0 is never returned.
    return left > 0 ? static_cast<int>(left) : -1;
}

} // namespace Ch9326
