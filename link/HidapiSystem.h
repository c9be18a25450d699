#pragma once
// The operating system's HID access through hidapi (its hidraw backend on Linux, its Windows
// backend there). Input reports are read with hidapi; the line set-up goes as an output report
// on the control pipe, which hidapi cannot send, so it goes through the port's own channel to
// the device (HidSetupChannel), opened beside hidapi's when it opens the device and kept until
// it closes.
//
// A write cannot be cut short (the kernel gives up on a stuck device only after a few
// seconds), so each port writes through a TimedWriter and WriteReport stops waiting at its
// time-out. A port closed while such a write is still in the kernel is closed on a thread of its
// own once the write ends, so closing never waits for it; the system waits for those closes
// when it ends.

#include "BackgroundCloser.h"
#include "HidPort.h"

class HidapiSystem : public HidSystem
{
public:
    HidapiSystem() = default;
    ~HidapiSystem() override;
    HidapiSystem(const HidapiSystem &) = delete;
    HidapiSystem &operator=(const HidapiSystem &) = delete;

    bool Init() override;
    std::unique_ptr<HidPort> Open(std::uint16_t vendorId, std::uint16_t productId) override;
    std::int64_t NowMs() const override;

private:
    bool m_initialised = false;
    BackgroundCloser m_closer;
};
