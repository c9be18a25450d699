#pragma once
// The HID recorder below the CH9326 backend: a HidSystem that passes every call to the one it
// wraps and, while a trace is being recorded, writes each report in and out with its time-out,
// result and timing. Its ports (TracingHidPort) do the same for the reports.

#include "HidPort.h"
#include "TraceTap.h"

#include <memory>

class TracingHidSystem : public HidSystem
{
public:
    TracingHidSystem(std::unique_ptr<HidSystem> inner, std::shared_ptr<const TraceTap> tap);

    bool Init() override { return m_inner->Init(); }
    std::unique_ptr<HidPort> Open(std::uint16_t vendorId, std::uint16_t productId) override;
    std::int64_t NowMs() const override { return m_inner->NowMs(); }

    HidSystem &Inner() { return *m_inner; }

private:
    std::unique_ptr<HidSystem> m_inner;
    std::shared_ptr<const TraceTap> m_tap;
};
