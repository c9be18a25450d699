#pragma once
// A session recorded over a traced bridge and played back from its trace: what the program
// saw (each step's result, the download and its warnings), and the exchanges a trace holds as
// the replay matches them. Shared by the replay tests of the simulators and of the fixtures.

#include "BridgeFactory.h"
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "ManualResetEvent.h"
#include "ParamBlock.h"
#include "RecordFile.h"
#include "ReplayKey.h"
#include "SimOptions.h"
#include "SimTestSupport.h"
#include "TraceReader.h"
#include "TraceRecorder.h"
#include "TracingBridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

class WarningObserver : public DownloadObserver
{
public:
    std::vector<QString> warnings;
    void Notify(int, int) override {}
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override { return true; }
    void Warn(const QString &message) override { warnings.push_back(message); }
};

// What a session showed the program.
struct Outcome {
    std::vector<int> results; // each step: 1 accepted, 0 refused
    std::vector<std::uint8_t> buffer;
    std::vector<QString> warnings;
};

// One session as the desktop program runs it; the host clock tells the PC's time.
inline Outcome RunSession(Bridge &bridge, std::int64_t hostSeconds)
{
    Outcome o;
    LiveValues live;
    InstrumentLink link(bridge, live);
    link.SetClock([hostSeconds] { return hostSeconds; });
    o.results.push_back(link.ConnectAttempt());
    o.results.push_back(link.ReadLiveValues());
    ParamBlock block = DefaultParamBlock(); // what a failed read leaves must not differ between runs
    o.results.push_back(link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, block));
    block.totalRecords = 40;
    o.results.push_back(link.WriteParamBlock(block));
    o.results.push_back(link.SetDeviceClock());
    ParamBlock stopped;
    o.results.push_back(link.ReadParamBlock(InstrumentLink::ParamMode::Stop, stopped));
    o.buffer.assign(RecordLayout::kDownloadBufferSize, 0);
    const bool prepared = DownloadLoop::Prepare(link, o.buffer, hostSeconds);
    o.results.push_back(prepared);
    if (prepared) {
        DownloadLoop loop(link, o.buffer, 10);
        loop.SetPacingWait([](ManualResetEvent &, int) {});
        DownloadProgress progress;
        WarningObserver observer;
        o.results.push_back(loop.Run(progress, observer));
        o.warnings = observer.warnings;
    }
    link.Close();
    return o;
}

struct Exchange {
    QByteArray request; // as the replay matches it
    bool writeOk;
    std::optional<std::vector<std::uint8_t>> reply; // nullopt: the read failed
    bool operator==(const Exchange &) const = default;
};

inline void PrintTo(const Exchange &e, std::ostream *os)
{
    *os << e.request.toHex().constData() << (e.writeOk ? " -> " : " (write failed) -> ");
    if (e.reply)
        *os << QByteArray(reinterpret_cast<const char *>(e.reply->data()), qsizetype(e.reply->size())).toHex().constData();
    else
        *os << "nothing";
}

inline std::vector<Exchange> ExchangesOf(const QString &path)
{
    std::vector<Exchange> out;
    TraceReader reader;
    QString error;
    EXPECT_TRUE(reader.Read(path, [&out](const TraceEvent &e, int, QString *) {
        if (e.kind == TraceKind::Write)
            out.push_back({ReplayKey(e.bytes), e.ok, std::nullopt});
        else if (e.kind == TraceKind::Read && !out.empty() && e.ok)
            out.back().reply = e.bytes;
        return true;
    }, &error)) << error.toStdString();
    return out;
}

// The session on a traced bridge; the trace is written to path.
inline Outcome Traced(std::unique_ptr<Bridge> inner, const QString &path, std::int64_t hostSeconds)
{
    TracingBridge bridge(std::move(inner), QStringLiteral("test"));
    EXPECT_TRUE(bridge.StartTrace(path, TraceRecorder::kDefaultLimitBytes, nullptr));
    Outcome o = RunSession(bridge, hostSeconds);
    EXPECT_TRUE(bridge.StopTrace(nullptr));
    return o;
}

inline std::unique_ptr<Bridge> Replay(SimKind kind, const QString &trace)
{
    SimOptions options;
    options.replayFile = trace;
    options.replaySpeed = 0;
    QString error;
    std::unique_ptr<Bridge> bridge = CreateReplayBridge(kind, options, &error);
    EXPECT_TRUE(bridge) << error.toStdString();
    return bridge;
}

inline constexpr std::int64_t kLiveSeconds = kStartHostMs / 1000;
inline constexpr std::int64_t kReplaySeconds = kLiveSeconds + 3 * 86400 + 17; // another day: other clock bytes

// Buffers equal but for the download time (bytes 4-7).
inline void ExpectSameDownload(std::vector<std::uint8_t> a, std::vector<std::uint8_t> b)
{
    ASSERT_EQ(a.size(), b.size());
    std::fill(a.begin() + 4, a.begin() + 8, 0);
    std::fill(b.begin() + 4, b.begin() + 8, 0);
    EXPECT_TRUE(a == b);
}
