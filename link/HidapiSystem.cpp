#include "HidapiSystem.h"

#include "TimedWriter.h"

#include <hidapi/hidapi.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

std::int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class HidapiPort : public HidPort
{
public:
    HidapiPort(hid_device *device, std::string path)
        : m_device(device), m_path(std::move(path)),
          m_writer([device](const std::vector<std::uint8_t> &wire) {
              return hid_write(device, wire.data(), wire.size()) == static_cast<int>(wire.size());
          })
    {
    }

    ~HidapiPort() override
    {
        m_writer.reset(); // waits for a write the kernel has not ended yet
        hid_close(m_device);
    }

    bool WriteReport(std::span<const std::uint8_t> report, int timeoutMs) override
    {
        return m_writer->Write(WithReportNumber(report), timeoutMs);
    }

    int ReadReport(std::span<std::uint8_t> report, int timeoutMs) override
    {
        // hidapi's calls on one device must not overlap: while a write that outlived its
        // time-out is still in the kernel, nothing is read (no reply can be expected then).
        if (m_writer->Busy())
            return 0;
        return hid_read_timeout(m_device, report.data(), report.size(), std::max(timeoutMs, 0));
    }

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
    std::optional<TimedWriter> m_writer;
};

} // namespace

HidapiSystem::~HidapiSystem()
{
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
            port = std::make_unique<HidapiPort>(device, info->path);
    }
    hid_free_enumeration(list);
    return port;
}

std::int64_t HidapiSystem::NowMs() const { return SteadyMs(); }
