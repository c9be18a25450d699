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
#include <vector>

#ifndef HIDIOCSOUTPUT
// Sends an output report on the control pipe; Linux 5.11 and later (include/uapi/linux/hidraw.h).
#define HIDIOCSOUTPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0B, len)
#endif

namespace {

// hidraw wants the report number (0: none) in front of the report.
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

// Our own descriptor of the hidraw node hidapi opened, for the set-up report's ioctl. hidapi
// keeps its descriptor to itself, and opening the node by name again later could reach another
// device: after an unplug and replug the same /dev/hidrawN may be given to something else. So
// the node is opened once, right after hid_open_path (microseconds apart, where a replugged
// device takes far longer to appear), and checked to be a device with the ids asked for; the
// port keeps it for its lifetime. -1 when it cannot be opened or is another
// device.
int OpenSetupDescriptor(const char *path, std::uint16_t vendorId, std::uint16_t productId)
{
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    hidraw_devinfo info = {};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0 || static_cast<std::uint16_t>(info.vendor) != vendorId
        || static_cast<std::uint16_t>(info.product) != productId) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class HidapiPort : public HidPort
{
public:
    // setupFd: the port's own descriptor of the node (OpenSetupDescriptor); the port closes it.
    HidapiPort(hid_device *device, int setupFd, BackgroundCloser &closer)
        : m_device(device), m_setupFd(setupFd), m_closer(closer),
          m_writer(std::make_unique<TimedWriter>([device](const std::vector<std::uint8_t> &wire) {
              return hid_write(device, wire.data(), wire.size()) == static_cast<int>(wire.size());
          }))
    {
    }

    ~HidapiPort() override
    {
        ::close(m_setupFd); // set-up reports are sent on the caller's thread, never after this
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
        return ::ioctl(m_setupFd, HIDIOCSOUTPUT(wire.size()), wire.data()) >= 0;
    }

private:
    hid_device *m_device;
    const int m_setupFd; // the hidraw node hidapi opened, e.g. /dev/hidraw3, opened by us too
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
        const int setupFd = OpenSetupDescriptor(info->path, vendorId, productId);
        if (setupFd < 0) {
            hid_close(device); // gone already, or not the device enumerated
            continue;
        }
        port = std::make_unique<HidapiPort>(device, setupFd, m_closer);
    }
    hid_free_enumeration(list);
    return port;
}

std::int64_t HidapiSystem::NowMs() const { return TimedWriter::SteadyMs(); }
