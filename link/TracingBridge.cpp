/*
 * Wraps a bridge so that the device calls from open to close are timed, forwarded and then, if a
 * recorder was attached when the call began, written as one event with arguments and result. The
 * recorder sits in a tap shared with the bridge below and the watchers made here, so attaching or
 * detaching it switches them together. Starting a trace first finishes the one before. Results go
 * back to the caller unchanged.
 */
#include "TracingBridge.h"

#include "TraceRecorder.h"
#include "TracingDeviceWatcher.h"

#include <span>

namespace {

// The bytes a call was given: none without a buffer.
std::span<const std::uint8_t> Given(const std::uint8_t *data, int length)
{
    // Keeps a null pointer or a length of 0 or less out of the span, where -1 would become a huge
    // size.
    if (data == nullptr || length <= 0)
        return {};
    return {data, std::size_t(length)};
}

} // namespace

TracingBridge::TracingBridge(std::unique_ptr<Bridge> inner, QString selection)
    : m_inner(std::move(inner)), m_selection(std::move(selection)), m_tap(std::make_shared<TraceTap>())
{
    // The tap is still empty here; layers that hold it look in it at each call, so a trace started
    // later needs no new wiring.
    m_inner->TraceReports(m_tap);
}

TracingBridge::~TracingBridge()
{
    StopTrace(nullptr);
}

bool TracingBridge::StartTrace(const QString &path, std::int64_t limitBytes, QString *error, const QStringList &others)
{
    StopTrace(nullptr);
    auto recorder = std::make_shared<TraceRecorder>(path, limitBytes, others);
    // On failure the recorder is dropped unattached, so no trace is running, even if one was
    // before the call.
    if (!recorder->Start(m_selection, error))
        return false;
    // Attached only after Start has succeeded, so no event can come before the header.
    m_tap->Attach(std::move(recorder));
    return true;
}

bool TracingBridge::StopTrace(QString *error)
{
    const std::shared_ptr<TraceRecorder> recorder = m_tap->Detach();
    // A call in progress may still hold the recorder: its event comes after the end line and
    // is left out (the recorder takes both under its lock).
    return !recorder || recorder->Finish(error);
}

bool TracingBridge::Tracing() const { return m_tap->Current() != nullptr; }

QString TracingBridge::TracePath() const
{
    const std::shared_ptr<TraceRecorder> recorder = m_tap->Current();
    return recorder ? recorder->Path() : QString();
}

void TracingBridge::Init() { m_inner->Init(); }

std::unique_ptr<DeviceWatcher> TracingBridge::CreateDeviceWatcher(QObject *parent)
{
    // No Qt parent for the inner watcher: the wrapper owns it through a unique_ptr, and only the
    // wrapper is given the parent.
    std::unique_ptr<DeviceWatcher> inner = m_inner->CreateDeviceWatcher(nullptr);
    if (!inner)
        return nullptr;
    return std::make_unique<TracingDeviceWatcher>(std::move(inner), m_tap, parent);
}

BridgeHandle TracingBridge::OpenDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    TraceCall call(*m_tap);
    const BridgeHandle handle = m_inner->OpenDevice(vendorId, productId);
    call.Record(TraceKind::Open, [&](TraceEvent &e) {
        e.vendorId = vendorId;
        e.productId = productId;
        e.handle = handle;
    });
    return handle;
}

bool TracingBridge::SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->SetRate(handle, baud, parity, stopBits, dataBits, interval);
    call.Record(TraceKind::Rate, [&](TraceEvent &e) {
        e.handle = handle;
        e.rate = {baud, parity, stopBits, dataBits, interval};
        e.ok = ok;
    });
    return ok;
}

bool TracingBridge::SetTimeOut(BridgeHandle handle, int writeMs, int readMs)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->SetTimeOut(handle, writeMs, readMs);
    call.Record(TraceKind::TimeOut, [&](TraceEvent &e) {
        e.handle = handle;
        e.writeMs = writeMs;
        e.readMs = readMs;
        e.ok = ok;
    });
    return ok;
}

bool TracingBridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event)
{
    TraceCall call(*m_tap);
    const bool ok = m_inner->WriteData(handle, data, length, event);
    call.Record(TraceKind::Write, [&](TraceEvent &e) {
        e.handle = handle;
        e.ok = ok;
        e.bytes = TraceCall::Bytes(Given(data, length), length);
    });
    return ok;
}

bool TracingBridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                             ManualResetEvent *event)
{
    TraceCall call(*m_tap);
    // Taken before the call, because length carries the buffer's size in and the count of bytes
    // read out: 64 in and 13 out records bufferSize 64 and 13 bytes.
    const int size = length != nullptr ? *length : 0;
    const bool ok = m_inner->ReadData(handle, buffer, length, expectedLength, event);
    call.Record(TraceKind::Read, [&](TraceEvent &e) {
        e.handle = handle;
        e.bufferSize = size;
        e.expected = expectedLength;
        e.ok = ok;
        // A failed read records no bytes, so leftovers in the buffer cannot pass for a reply.
        if (ok && length != nullptr)
            e.bytes = TraceCall::Bytes(Given(buffer, *length), *length);
    });
    return ok;
}

void TracingBridge::CloseDevice(BridgeHandle handle)
{
    TraceCall call(*m_tap);
    m_inner->CloseDevice(handle);
    call.Record(TraceKind::Close, [&](TraceEvent &e) { e.handle = handle; });
}
