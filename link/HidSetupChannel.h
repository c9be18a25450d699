#pragma once
// The port's own way to the device for the line set-up report, which goes on the control pipe
// as an output report: hidapi sends reports on the interrupt pipe only. HidSetupChannelLinux.cpp
// sends it with hidraw's HIDIOCSOUTPUT ioctl on a descriptor of the node, HidSetupChannelWin32.cpp
// with HidD_SetOutputReport on a handle of the device interface; CMake builds the one of the
// system.
//
// hidapi keeps its own descriptor or handle to itself, and opening the device by name again
// later could reach another device: after an unplug and replug the same name may be given to
// something else. So the channel is opened once, right after hidapi opened the device
// (microseconds apart, where a replugged device takes far longer to appear), checked to be a
// device with the ids asked for, and kept by the port for its lifetime.

#include <cstdint>
#include <memory>
#include <span>

class HidSetupChannel
{
public:
    // The device at hidapi's path (its hid_device_info::path); nullptr when it cannot be opened
    // or is another device.
    static std::unique_ptr<HidSetupChannel> Open(const char *path, std::uint16_t vendorId, std::uint16_t productId);

    ~HidSetupChannel();
    HidSetupChannel(const HidSetupChannel &) = delete;
    HidSetupChannel &operator=(const HidSetupChannel &) = delete;

    // Sends one output report on the control pipe: the report number (0: none) first, then the
    // report (the system may use the buffer as its own while it sends). False when it could not
    // be sent.
    bool Send(std::span<std::uint8_t> wire);

private:
    explicit HidSetupChannel(std::intptr_t handle) : m_handle(handle) {}

    const std::intptr_t m_handle; // a descriptor, or a Win32 handle
};
