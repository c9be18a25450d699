#include "HidSetupChannel.h"

#include <QString>

#include <string>

#include <windows.h>
extern "C" {
#include <hidsdi.h>
}

std::unique_ptr<HidSetupChannel> HidSetupChannel::Open(const char *path, std::uint16_t vendorId, std::uint16_t productId)
{
    // hidapi gives the interface's path (\\?\HID#VID_1A86&PID_E010...) in UTF-8.
    const std::wstring name = QString::fromUtf8(path).toStdWString();
    // Shared both ways: hidapi holds the same interface open for its reads and writes.
    const HANDLE device = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return nullptr;
    HIDD_ATTRIBUTES attributes = {};
    attributes.Size = sizeof attributes;
    if (!::HidD_GetAttributes(device, &attributes) || attributes.VendorID != vendorId || attributes.ProductID != productId) {
        ::CloseHandle(device);
        return nullptr;
    }
    return std::unique_ptr<HidSetupChannel>(new HidSetupChannel(reinterpret_cast<std::intptr_t>(device)));
}

HidSetupChannel::~HidSetupChannel() { ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)); }

bool HidSetupChannel::Send(std::span<std::uint8_t> wire)
{
    // The report number first, as the HID class driver wants it; a SET_REPORT request on the
    // control pipe, as hidraw's HIDIOCSOUTPUT sends it on Linux.
    return ::HidD_SetOutputReport(reinterpret_cast<HANDLE>(m_handle), wire.data(), ULONG(wire.size())) != FALSE;
}
