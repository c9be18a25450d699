// A download on a worker thread against the simulator while the user-interface side acts
// (label "threads": run under ThreadSanitizer).
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "RecordFile.h"
#include "SimBridge.h"
#include "SimTestSupport.h"
#include "SpinUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

class AtomicObserver : public DownloadObserver
{
public:
    std::atomic<int> result{0};
    std::atomic<int> warnings{0};
    void Notify(int code, int value) override
    {
        if (code == DownloadNotify::kEnd)
            result = value;
    }
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override { return true; }
    void Warn(const QString &) override { ++warnings; }
};

struct Rig {
    explicit Rig(int records, bool lineLatency = false)
    {
        options.records = records;
        options.lineLatency = lineLatency;
        bridge = std::make_unique<SimBridge>(options, host.Fn());
        link = std::make_unique<InstrumentLink>(*bridge, live);
    }
    ManualHost host;
    SimOptions options;
    std::unique_ptr<SimBridge> bridge;
    LiveValues live;
    std::unique_ptr<InstrumentLink> link;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(RecordLayout::kDownloadBufferSize, 0);
    DownloadProgress progress;
    AtomicObserver observer;
};

TEST(SimThreads, TheWorkerDownloadsWhileTheDialogWatches)
{
    Rig rig(32512);
    ASSERT_TRUE(rig.link->ConnectAttempt());
    ASSERT_TRUE(DownloadLoop::Prepare(*rig.link, rig.buffer, 0));
    DownloadLoop loop(*rig.link, rig.buffer, 10);
    loop.SetPacingWait([](ManualResetEvent &event, int) { event.WaitFor(std::chrono::milliseconds(0)); });
    std::thread worker([&] { loop.Run(rig.progress, rig.observer); });
    const bool ended = SpinUntil([&] { return rig.observer.result != 0; },
                                 [&] { (void)rig.progress.Text(); }); // the dialog repainting
    if (!ended)
        rig.progress.RequestCancel();
    worker.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(rig.observer.result.load(), DownloadResult::kComplete);
    const std::vector<std::uint16_t> readings = rig.bridge->Memory().readings;
    EXPECT_EQ(std::memcmp(rig.buffer.data() + RecordLayout::kHeaderSize, readings.data(), 2 * readings.size()), 0);
}

TEST(SimThreads, ARemovalDuringTheDownloadClosesUnderTheWorkerSafely)
{
    // With the line's timing the worker spends its time inside exchanges, where the close must
    // wait for it; it needs some 8 s for the whole memory, far longer than the 300 exchanges
    // this side waits for.
    Rig rig(32512, true);
    ASSERT_TRUE(rig.link->ConnectAttempt());
    ASSERT_TRUE(DownloadLoop::Prepare(*rig.link, rig.buffer, 0));
    DownloadLoop loop(*rig.link, rig.buffer, 10);
    loop.SetPacingWait([](ManualResetEvent &, int) {});
    std::thread worker([&] { loop.Run(rig.progress, rig.observer); });
    const bool reached = SpinUntil([&] { return rig.bridge->Exchanges() >= 300; });
    EXPECT_TRUE(reached);
    rig.bridge->PullCable(); // the cable goes ...
    rig.link->Close();       // ... and the frame closes the handle on the removal notice
    worker.join();
    EXPECT_EQ(rig.observer.result.load(), DownloadResult::kError);
    EXPECT_EQ(rig.observer.warnings.load(), 1);
    EXPECT_FALSE(rig.link->IsOpen());
}

} // namespace
