#include "HidapiSystem.h"

#include "TimedWriter.h"

#include <hidapi/hidapi.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef HIDIOCSOUTPUT
// Sends an output report on the control pipe; Linux 5.11 and later (include/uapi/linux/hidraw.h).
#define HIDIOCSOUTPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0B, len)
#endif

namespace {

// hidraw wants the report number (0: none) in front of the report.
std::vector<std::uint8_t> WithReportNumber(std::span<const std::uint8_t> report)
{
    std::vector<std::uint8_t> wire(report.size() + 1, 0);
    std::copy(report.begin(), report.end(), wire.begin() + 1);
    return wire;
}

class HidapiPort : public HidPort
{
public:
    HidapiPort(hid_device *device, std::string path, BackgroundCloser &closer)
        : m_device(device), m_path(std::move(path)), m_closer(closer),
          m_writer(std::make_unique<TimedWriter>([device](const std::vector<std::uint8_t> &wire) {
              return hid_write(device, wire.data(), wire.size()) == static_cast<int>(wire.size());
          }))
    {
    }

    ~HidapiPort() override
    {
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
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool sent = ::ioctl(fd, HIDIOCSOUTPUT(wire.size()), wire.data()) >= 0;
        ::close(fd);
        return sent;
    }

private:
    hid_device *m_device;
    const std::string m_path; // the hidraw node, e.g. /dev/hidraw3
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
        if (hid_device *device = hid_open_path(info->path))
            port = std::make_unique<HidapiPort>(device, info->path, m_closer);
    }
    hid_free_enumeration(list);
    return port;
}

std::int64_t HidapiSystem::NowMs() const { return TimedWriter::SteadyMs(); }
