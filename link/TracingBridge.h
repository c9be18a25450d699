#pragma once
// The cable trace's recorder over any bridge: every call passes to the bridge it wraps and,
// while a trace is being recorded, is written to it with its arguments, bytes, result and
// timing; so are the notices of the device watcher it hands out. For the CH9326 backend it
// also puts the HID recorder below the bridge (Bridge::TraceReports), so the reports in and out
// go into the same trace.
//
// Without a trace the calls pass straight through: the program always talks through this
// decorator, and a trace can start and stop at any time, also while a download runs.
//
// Threads: the bridge's calls never overlap (InstrumentLink serialises them) but may come from
// the download worker; Start and Stop from any thread.

#include "Bridge.h"
#include "TraceTap.h"

#include <QString>
#include <QStringList>
#include <memory>

class TraceRecorder;

class TracingBridge : public Bridge
{
public:
    // selection: how the bridge was chosen, for the trace's header (empty: the real CH9326).
    TracingBridge(std::unique_ptr<Bridge> inner, QString selection);
    ~TracingBridge() override;

    Bridge &Inner() { return *m_inner; }

    // Starts recording into path (any trace recorded till now is finished first). False with
    // a one-line reason when the file cannot be made, or is one of others (the files the
    // program reads and writes meanwhile, by the writing rule's input check).
    bool StartTrace(const QString &path, std::int64_t limitBytes, QString *error, const QStringList &others = {});
    // Finishes the trace and puts it in place. False with a reason when it could not be
    // written; true when none was being recorded.
    bool StopTrace(QString *error);
    bool Tracing() const;
    // The file of the trace being recorded; empty when none.
    QString TracePath() const;

    void Init() override;
    QString DeviceInterfaceClass() const override { return m_inner->DeviceInterfaceClass(); }
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *parent) override;
    BridgeHandle OpenDevice(std::uint16_t vendorId, std::uint16_t productId) override;
    bool SetRate(BridgeHandle handle, int baud, int parity, int stopBits, int dataBits, int interval) override;
    bool SetTimeOut(BridgeHandle handle, int writeMs, int readMs) override;
    bool WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event) override;
    bool ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                  ManualResetEvent *event) override;
    void CloseDevice(BridgeHandle handle) override;
    bool IsSimulated() const override { return m_inner->IsSimulated(); }
    void TraceReports(std::shared_ptr<const TraceTap> tap) override { m_inner->TraceReports(std::move(tap)); }

private:
    std::unique_ptr<Bridge> m_inner;
    const QString m_selection;
    std::shared_ptr<TraceTap> m_tap;
};
