#include "Ch9326Bridge.h"

#include "Ch9326Framing.h"
#include "UdevDeviceWatcher.h"

#include <hidapi/hidapi.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#ifndef HIDIOCSOUTPUT
// Sends an output report on the control pipe; Linux 5.11 and later (include/uapi/linux/hidraw.h).
#define HIDIOCSOUTPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0B, len)
#endif

namespace {

// hidraw wants the report number in front of the report; the chip's reports have none.
constexpr std::size_t kWireReport = Ch9326::kReportSize + 1;

std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Ch9326Bridge::Ch9326Bridge() = default;

Ch9326Bridge::~Ch9326Bridge()
{
    for (auto &entry : m_devices)
        hid_close(entry.second.hid);
    if (m_initialised)
        hid_exit();
}

void Ch9326Bridge::Init()
{
    if (!m_initialised)
        m_initialised = hid_init() == 0;
}

QString Ch9326Bridge::DeviceInterfaceClass() const { return QStringLiteral("hidraw"); }

std::unique_ptr<DeviceWatcher> Ch9326Bridge::CreateDeviceWatcher(QObject *parent)
{
    return std::make_unique<UdevDeviceWatcher>(DeviceInterfaceClass(), parent);
}

Ch9326Bridge::Device *Ch9326Bridge::Find(BridgeHandle handle)
{
    const auto it = m_devices.find(handle);
    return it == m_devices.end() ? nullptr : &it->second;
}

BridgeHandle Ch9326Bridge::OpenDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    std::lock_guard lock(m_mutex);
    Init();
    hid_device_info *list = hid_enumerate(vendorId, productId);
    Device device;
    for (hid_device_info *info = list; info != nullptr && device.hid == nullptr; info = info->next) {
        device.hid = hid_open_path(info->path);
        if (device.hid != nullptr)
            device.path = info->path;
    }
    hid_free_enumeration(list);
    if (device.hid == nullptr)
        return kNoHandle;
    const BridgeHandle handle = m_nextHandle++;
    m_devices.emplace(handle, device);
    return handle;
}

bool Ch9326Bridge::SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval)
{
    std::lock_guard lock(m_mutex);
    const Device *device = Find(handle);
    const std::optional<Ch9326::Report> report = Ch9326::LineSetupReport(baud, parity, stopBits, dataBits, interval);
    if (device == nullptr || !report)
        return false;
    std::uint8_t wire[kWireReport] = {};
    std::memcpy(wire + 1, report->data(), report->size());
    const int fd = ::open(device->path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool sent = ::ioctl(fd, HIDIOCSOUTPUT(kWireReport), wire) >= 0;
    ::close(fd);
    return sent;
}

bool Ch9326Bridge::SetTimeOut(BridgeHandle handle, int writeMs, int readMs)
{
    std::lock_guard lock(m_mutex);
    Device *device = Find(handle);
    if (device == nullptr)
        return false;
    device->writeTimeoutMs = writeMs;
    device->readTimeoutMs = readMs;
    return true;
}

bool Ch9326Bridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *)
{
    std::lock_guard lock(m_mutex);
    Device *device = Find(handle);
    if (device == nullptr || data == nullptr || length <= 0)
        return false;
    // A reply that came after its read gave up would be taken for the answer to this request.
    std::uint8_t stale[Ch9326::kReportSize];
    while (hid_read_timeout(device->hid, stale, sizeof stale, 0) > 0) {
    }
    for (const Ch9326::Report &report : Ch9326::SplitIntoReports({data, static_cast<std::size_t>(length)})) {
        std::uint8_t wire[kWireReport] = {};
        std::memcpy(wire + 1, report.data(), report.size());
        if (hid_write(device->hid, wire, sizeof wire) != static_cast<int>(sizeof wire))
            return false;
    }
    return true;
}

bool Ch9326Bridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, ManualResetEvent *)
{
    std::lock_guard lock(m_mutex);
    Device *device = Find(handle);
    if (device == nullptr || buffer == nullptr || length == nullptr || *length <= 0)
        return false;
    Ch9326::ReplyAssembler reply(static_cast<std::size_t>(*length), device->readTimeoutMs, Ch9326::kReplySettleMs,
                                 NowMs());
    for (int wait = reply.WaitMs(NowMs()); wait >= 0; wait = reply.WaitMs(NowMs())) {
        std::uint8_t report[Ch9326::kReportSize];
        const int n = hid_read_timeout(device->hid, report, sizeof report, wait);
        if (n < 0)
            return false; // the device has gone
        if (n > 0)
            reply.Feed({report, static_cast<std::size_t>(n)}, NowMs());
    }
    if (!reply.Received())
        return false;
    std::memcpy(buffer, reply.Data().data(), reply.Data().size());
    *length = static_cast<int>(reply.Data().size());
    return true;
}

void Ch9326Bridge::CloseDevice(BridgeHandle handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_devices.find(handle);
    if (it == m_devices.end())
        return;
    hid_close(it->second.hid);
    m_devices.erase(it);
}
