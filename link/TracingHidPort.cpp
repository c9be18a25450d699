/*
 * Times each call to the wrapped HID port and records it with its bytes or result, then returns
 * the port's answer unchanged; a late write is recorded only when there is one.
 */
#include "TracingHidPort.h"

#include <algorithm>

TracingHidPort::TracingHidPort(std::unique_ptr<HidPort> inner, std::shared_ptr<const TraceTap> tap, const HidSystem &system)
    : m_inner(std::move(inner)), m_tap(std::move(tap)), m_system(system)
{
}

bool TracingHidPort::WriteReport(std::span<const std::uint8_t> report, int timeoutMs)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->WriteReport(report, timeoutMs);
    call.Record(TraceKind::HidWrite, [&](TraceEvent &e) {
        e.timeoutMs = timeoutMs;
        e.ok = ok;
        e.bytes = TraceCall::Bytes(report, std::ptrdiff_t(report.size()));
    });
    return ok;
}

int TracingHidPort::ReadReport(std::span<std::uint8_t> report, int timeoutMs)
{
    TraceCall call(*m_tap);
    const int n = m_inner->ReadReport(report, timeoutMs);
    call.Record(TraceKind::HidRead, [&](TraceEvent &e) {
        e.timeoutMs = timeoutMs;
        e.result = n;
        // Built after the call, from the first n bytes only; 0 or a negative n leaves the bytes
        // empty while result still keeps n.
        e.bytes = TraceCall::Bytes(report, n);
    });
    return n;
}

std::optional<std::int64_t> TracingHidPort::TakeLateWrite()
{
    TraceCall call(*m_tap);
    const std::optional<std::int64_t> late = m_inner->TakeLateWrite();
    // Only a write that went out late is told: the backend asks after every time-out.
    if (late)
        call.Record(TraceKind::HidLate, [&](TraceEvent &e) {
            // Milliseconds since the time the port gave: with NowMs at 5250 and late at 5000 the
            // result is 250. The clamp keeps it from 0 to 1000000, so the cast to int cannot
            // overflow.
            e.result = int(std::clamp<std::int64_t>(m_system.NowMs() - *late, 0, 1'000'000));
        });
    return late;
}

bool TracingHidPort::SendSetupReport(std::span<const std::uint8_t> report)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->SendSetupReport(report);
    call.Record(TraceKind::HidSetup, [&](TraceEvent &e) {
        e.ok = ok;
        e.bytes = TraceCall::Bytes(report, std::ptrdiff_t(report.size()));
    });
    return ok;
}
