/*
 * Opens ports through the wrapped system and records each attempt, failed ones included, with ok
 * false.
 */
#include "TracingHidSystem.h"

#include "TracingHidPort.h"

TracingHidSystem::TracingHidSystem(std::unique_ptr<HidSystem> inner, std::shared_ptr<const TraceTap> tap)
    : m_inner(std::move(inner)), m_tap(std::move(tap))
{
}

std::unique_ptr<HidPort> TracingHidSystem::Open(std::uint16_t vendorId, std::uint16_t productId)
{
    TraceCall call(*m_tap);
    std::unique_ptr<HidPort> port = m_inner->Open(vendorId, productId);
    call.Record(TraceKind::HidOpen, [&](TraceEvent &e) {
        e.vendorId = vendorId;
        e.productId = productId;
        e.ok = port != nullptr;
    });
    if (!port)
        return nullptr;
    // The port keeps a reference to the inner system for its clock, so it must not outlive this
    // object.
    return std::make_unique<TracingHidPort>(std::move(port), m_tap, *m_inner);
}
