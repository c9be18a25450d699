#pragma once
// One HID port of the HID recorder (TracingHidSystem): every report written or read, and the
// set-up report, pass to the wrapped port and, while a trace is recorded, into it.
// Reads that found nothing are recorded too: they show the program's waits.

#include "HidPort.h"
#include "TraceTap.h"

#include <memory>

class TracingHidPort : public HidPort
{
public:
    TracingHidPort(std::unique_ptr<HidPort> inner, std::shared_ptr<const TraceTap> tap, const HidSystem &system);

    bool WriteReport(std::span<const std::uint8_t> report, int timeoutMs) override;
    int ReadReport(std::span<std::uint8_t> report, int timeoutMs) override;
    std::optional<std::int64_t> TakeLateWrite() override;
    bool SendSetupReport(std::span<const std::uint8_t> report) override;

private:
    std::unique_ptr<HidPort> m_inner;
    std::shared_ptr<const TraceTap> m_tap;
    const HidSystem &m_system;
};
