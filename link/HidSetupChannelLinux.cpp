/*
 * Opens its own descriptor on the hidraw node, keeps it only if the ids match, and sends through
 * it until the destructor closes it.
 */
#include "HidSetupChannel.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifndef HIDIOCSOUTPUT
// Sends an output report on the control pipe; Linux 5.11 and later (include/uapi/linux/hidraw.h).
#define HIDIOCSOUTPUT(len) _IOC(_IOC_WRITE | _IOC_READ, 'H', 0x0B, len)
#endif

std::unique_ptr<HidSetupChannel> HidSetupChannel::Open(const char *path, std::uint16_t vendorId, std::uint16_t productId)
{
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    hidraw_devinfo info = {};
    // The ids are signed 16-bit fields: uncast, 0xE010 would compare as -8176 and never match.
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0 || static_cast<std::uint16_t>(info.vendor) != vendorId
        || static_cast<std::uint16_t>(info.product) != productId) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<HidSetupChannel>(new HidSetupChannel(fd));
}

HidSetupChannel::~HidSetupChannel() { ::close(int(m_handle)); }

bool HidSetupChannel::Send(std::span<std::uint8_t> wire)
{
    // The length is encoded in the request number; success may return a byte count, so only a
    // negative result means failure.
    return ::ioctl(int(m_handle), HIDIOCSOUTPUT(wire.size()), wire.data()) >= 0;
}
