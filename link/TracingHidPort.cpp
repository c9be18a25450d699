#include "TracingHidPort.h"

#include <algorithm>

namespace {

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> bytes, std::size_t count)
{
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(count, bytes.size()))};
}

} // namespace

TracingHidPort::TracingHidPort(std::unique_ptr<HidPort> inner, std::shared_ptr<const TraceTap> tap, const HidSystem &system)
    : m_inner(std::move(inner)), m_tap(std::move(tap)), m_system(system)
{
}

bool TracingHidPort::WriteReport(std::span<const std::uint8_t> report, int timeoutMs)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->WriteReport(report, timeoutMs);
    if (call) {
        TraceEvent e;
        e.kind = TraceKind::HidWrite;
        e.timeoutMs = timeoutMs;
        e.ok = ok;
        e.bytes = Bytes(report, report.size());
        call.Record(std::move(e));
    }
    return ok;
}

int TracingHidPort::ReadReport(std::span<std::uint8_t> report, int timeoutMs)
{
    TraceCall call(*m_tap);
    const int n = m_inner->ReadReport(report, timeoutMs);
    if (call) {
        TraceEvent e;
        e.kind = TraceKind::HidRead;
        e.timeoutMs = timeoutMs;
        e.result = n;
        e.bytes = Bytes(report, std::size_t(std::max(n, 0)));
        call.Record(std::move(e));
    }
    return n;
}

std::optional<std::int64_t> TracingHidPort::TakeLateWrite()
{
    TraceCall call(*m_tap);
    const std::optional<std::int64_t> late = m_inner->TakeLateWrite();
    if (call && late) {
        TraceEvent e;
        e.kind = TraceKind::HidLate;
        e.result = int(std::clamp<std::int64_t>(m_system.NowMs() - *late, 0, 1'000'000));
        call.Record(std::move(e));
    }
    return late;
}

bool TracingHidPort::SendSetupReport(std::span<const std::uint8_t> report)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->SendSetupReport(report);
    if (call) {
        TraceEvent e;
        e.kind = TraceKind::HidSetup;
        e.ok = ok;
        e.bytes = Bytes(report, report.size());
        call.Record(std::move(e));
    }
    return ok;
}
