#include "HidapiSystem.h"

#include "HidSetupChannel.h"
#include "TimedWriter.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The report number (0: none) in front of the report, as hidapi and the set-up channel want it.
std::vector<std::uint8_t> WithReportNumber(std::span<const std::uint8_t> report)
{
    // The report number first, then the report. Appended rather than copied into a sized
    // vector: GCC 12 at -O3 otherwise warns of a copy as long as the address space, taking
    // size() + 1 to possibly wrap.
    std::vector<std::uint8_t> wire;
    wire.reserve(report.size() + 1);
    wire.push_back(0);
    wire.insert(wire.end(), report.begin(), report.end());
    return wire;
}

class HidapiPort : public HidPort
{
public:
    // setup: the port's own channel to the device for the set-up report; the port closes it.
    HidapiPort(hid_device *device, std::unique_ptr<HidSetupChannel> setup, BackgroundCloser &closer)
        : m_device(device), m_setup(std::move(setup)), m_closer(closer),
          m_writer(std::make_unique<TimedWriter>([device](const std::vector<std::uint8_t> &wire) {
              return hid_write(device, wire.data(), wire.size()) == static_cast<int>(wire.size());
          }))
    {
    }

    ~HidapiPort() override
    {
        m_setup.reset(); // set-up reports are sent on the caller's thread, never after this
        const bool writing = m_writer->Busy();
        auto close = [writer = std::move(m_writer), device = m_device]() mutable {
            writer.reset(); // waits for a write the kernel has not ended yet
            hid_close(device);
        };
        if (writing)
            m_closer.Hand(std::move(close));
        else
            close();
    }

    bool WriteReport(std::span<const std::uint8_t> report, int timeoutMs) override
    {
        return m_writer->Write(WithReportNumber(report), timeoutMs);
    }

    int ReadReport(std::span<std::uint8_t> report, int timeoutMs) override
    {
        // hidapi's calls on one device must not overlap: while a write that outlived its
        // time-out is still in the kernel, nothing is read (no reply can be expected then).
        const std::int64_t start = TimedWriter::SteadyMs();
        if (!m_writer->WaitIdle(timeoutMs))
            return 0;
        const std::int64_t left = timeoutMs - (TimedWriter::SteadyMs() - start);
        return hid_read_timeout(m_device, report.data(), report.size(), static_cast<int>(std::max<std::int64_t>(left, 0)));
    }

    std::optional<std::int64_t> TakeLateWrite() override { return m_writer->TakeLateEnd(); }

    bool SendSetupReport(std::span<const std::uint8_t> report) override
    {
        std::vector<std::uint8_t> wire = WithReportNumber(report);
        return m_setup->Send(wire);
    }

private:
    hid_device *m_device;
    std::unique_ptr<HidSetupChannel> m_setup; // the device hidapi opened, opened by us too
    BackgroundCloser &m_closer;
    std::unique_ptr<TimedWriter> m_writer;
};

} // namespace

HidapiSystem::~HidapiSystem()
{
    m_closer.Wait(); // ports still closing, before hidapi ends
    if (m_initialised)
        hid_exit();
}

bool HidapiSystem::Init()
{
    if (!m_initialised)
        m_initialised = hid_init() == 0;
    return m_initialised;
}

std::unique_ptr<HidPort> HidapiSystem::Open(std::uint16_t vendorId, std::uint16_t productId)
{
    if (!Init())
        return nullptr;
    hid_device_info *list = hid_enumerate(vendorId, productId);
    std::unique_ptr<HidPort> port;
    for (hid_device_info *info = list; info != nullptr && !port; info = info->next) {
        hid_device *device = hid_open_path(info->path);
        if (device == nullptr)
            continue;
        std::unique_ptr<HidSetupChannel> setup = HidSetupChannel::Open(info->path, vendorId, productId);
        if (!setup) {
            hid_close(device); // gone already, or not the device enumerated
            continue;
        }
        port = std::make_unique<HidapiPort>(device, std::move(setup), m_closer);
    }
    hid_free_enumeration(list);
    return port;
}

std::int64_t HidapiSystem::NowMs() const { return TimedWriter::SteadyMs(); }
