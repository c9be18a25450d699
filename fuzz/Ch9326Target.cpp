// The CH9326 backend over a HID device whose input reports come from the input: writes split
// into output reports, reads joined from input reports until the reply has the length asked
// for, the time-out or a vanished device; and the line set-up report of any arguments.
//
// Input: the read time-out (1 byte), then calls. Each call starts with a byte: even, a read
// (expected length and buffer size follow); odd, a write (its length and bytes follow); every
// input report the device is asked for is a byte (see FuzzHidPort::ReadReport), then its bytes.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzTargets.h"

#include "Ch9326Bridge.h"
#include "Ch9326Framing.h"

#include <vector>

namespace {

class FuzzHidPort : public HidPort
{
public:
    FuzzHidPort(FuzzInput &input, std::int64_t &clockMs, std::vector<Ch9326::Report> &written)
        : m_input(input), m_clockMs(clockMs), m_written(written)
    {}

    bool WriteReport(std::span<const std::uint8_t> report, int) override
    {
        FUZZ_CHECK(report.size() == Ch9326::kReportSize);
        std::copy(report.begin(), report.end(), m_written.emplace_back().begin());
        ++m_clockMs;
        return true;
    }

    // A byte: FF the device has gone, FE (or the end of the input) nothing comes within the
    // wait, otherwise a report of (byte mod 33) bytes, taken from the input, comes after 1 ms.
    int ReadReport(std::span<std::uint8_t> report, int timeoutMs) override
    {
        FUZZ_CHECK(timeoutMs >= 0 && report.size() >= Ch9326::kReportSize);
        const std::uint8_t what = m_input.Byte();
        if (what == 0xFF && !m_input.Empty())
            return -1;
        if (what == 0xFE || m_input.Empty()) {
            m_clockMs += timeoutMs;
            return 0;
        }
        const std::span<const std::uint8_t> bytes = m_input.Bytes(what % 33);
        std::copy(bytes.begin(), bytes.end(), report.begin());
        ++m_clockMs;
        return static_cast<int>(bytes.size());
    }

    bool SendSetupReport(std::span<const std::uint8_t> report) override
    {
        FUZZ_CHECK(report.size() == Ch9326::kReportSize && report[0] == Ch9326::kSetupCommand);
        return true;
    }

    // Every write is taken at once, so none goes out late.
    std::optional<std::int64_t> TakeLateWrite() override { return std::nullopt; }

private:
    FuzzInput &m_input;
    std::int64_t &m_clockMs;
    std::vector<Ch9326::Report> &m_written;
};

class FuzzHidSystem : public HidSystem
{
public:
    FuzzHidSystem(FuzzInput &input, std::vector<Ch9326::Report> &written) : m_input(input), m_written(written) {}
    bool Init() override { return true; }
    std::unique_ptr<HidPort> Open(std::uint16_t, std::uint16_t) override
    {
        return std::make_unique<FuzzHidPort>(m_input, m_clockMs, m_written);
    }
    std::int64_t NowMs() const override { return m_clockMs; }

private:
    FuzzInput &m_input;
    std::vector<Ch9326::Report> &m_written;
    std::int64_t m_clockMs = 1000;
};

// The written reports carry the data in order, 31 bytes at most each.
void CheckWritten(const std::vector<Ch9326::Report> &reports, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> joined;
    for (const Ch9326::Report &r : reports) {
        FUZZ_CHECK(r[0] >= 1 && r[0] <= Ch9326::kReportData);
        joined.insert(joined.end(), r.begin() + 1, r.begin() + 1 + r[0]);
    }
    FUZZ_CHECK(std::equal(joined.begin(), joined.end(), data.begin(), data.end()));
}

} // namespace

void FuzzCh9326(FuzzInputBytes data)
{
    FuzzInput in(data);
    const int readMs = in.Byte() * 4; // up to about a second, as the settings allow
    std::vector<Ch9326::Report> written;
    Ch9326Bridge bridge(std::make_unique<FuzzHidSystem>(in, written));
    bridge.Init();
    const BridgeHandle handle = bridge.OpenDevice(0x1A86, 0xE010);
    FUZZ_CHECK(handle != kNoHandle);
    FUZZ_CHECK(bridge.SetTimeOut(handle, 400, readMs));

    for (int call = 0; call < 64 && !in.Empty(); ++call) {
        const std::uint8_t what = in.Byte();
        if (what % 2 == 0) {
            const int expected = static_cast<int>(in.Byte()) - 8; // a few below 0 too
            const int size = 1 + in.Byte() % 128;
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size)); // exact: ASan sees past it
            int length = size;
            if (bridge.ReadData(handle, buffer.data(), &length, expected, nullptr))
                FUZZ_CHECK(length >= 1 && length <= size);
        } else {
            const std::span<const std::uint8_t> bytes = in.Bytes(in.Byte());
            written.clear();
            const bool sent = bridge.WriteData(handle, bytes.data(), static_cast<int>(bytes.size()), nullptr);
            FUZZ_CHECK(sent == !bytes.empty());
            if (sent)
                CheckWritten(written, bytes);
        }
    }

    const int rate = in.Byte() % 16, parity = in.Byte() % 8, stop = in.Byte() % 4, bits = in.Byte() % 8;
    const int interval = static_cast<int>(in.U16()) - 256;
    const std::optional<Ch9326::Report> setup = Ch9326::LineSetupReport(rate, parity, stop, bits, interval);
    FUZZ_CHECK(bridge.SetRate(handle, rate, parity, stop, bits, interval) == setup.has_value());
    bridge.CloseDevice(handle);
}
