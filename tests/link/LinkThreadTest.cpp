// Tests that run the link from two threads at once (label "threads": run under ThreadSanitizer).
#include "DeviceWatcher.h"
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "ManualResetEvent.h"
#include "Protocol.h"
#include "RecordFile.h"
#include "SpinUntil.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A bridge that answers everything and notices a close that lands during a read.
class WatchfulBridge : public Bridge
{
public:
    // Raised for the whole of ReadData, sleep included. The close test uses it to time its Close,
    // and CloseDevice uses it to detect an overlap. It is atomic because the worker sets it while
    // the test thread polls it.
    std::atomic<bool> inRead{false};
    // Latched: once set it stays set, so a single overlap in any of the exchanges fails the test.
    std::atomic<bool> closedDuringRead{false};
    std::atomic<int> closes{0};
    std::atomic<int> reads{0};
    // Not atomic, so it has to be set before the worker starts.
    std::chrono::milliseconds readTime{0};

    void Init() override {}
    QString DeviceInterfaceClass() const override { return QStringLiteral("test"); }
    std::unique_ptr<DeviceWatcher> CreateDeviceWatcher(QObject *) override { return nullptr; }
    BridgeHandle OpenDevice(std::uint16_t, std::uint16_t) override { return 3; }
    bool SetRate(BridgeHandle, int, int, int, int, int) override { return true; }
    bool SetTimeOut(BridgeHandle, int, int) override { return true; }
    bool WriteData(BridgeHandle, const std::uint8_t *data, int length, ManualResetEvent *) override
    {
        // Kept because ReadData builds its reply from the last request. The vector has no lock:
        // the write and read of one exchange must not be interleaved with another thread's write.
        m_request.assign(data, data + length);
        return true;
    }
    bool ReadData(BridgeHandle, std::uint8_t *buffer, int *length, int, ManualResetEvent *) override
    {
        inRead = true;
        ++reads;
        std::this_thread::sleep_for(readTime);
        // A start byte and the echoed command. Commands other than the two below get just these
        // two bytes. The request must hold at least two bytes by now.
        std::vector<std::uint8_t> reply = {'Z', m_request[1]};
        if (m_request[1] == Command::kLiveValues)
            reply.resize(18, 0);
        else if (m_request[1] == Command::kReadRecords) {
            // Echoes the block number, high byte then low byte, so that the reply matches the
            // block asked for; the rest is filler up to 31 bytes.
            reply.push_back(m_request[2]);
            reply.push_back(m_request[3]);
            reply.resize(31, 0x42);
        }
        // The incoming length is not consulted, so the caller's buffer must have room for 31
        // bytes.
        std::memcpy(buffer, reply.data(), reply.size());
        *length = static_cast<int>(reply.size());
        inRead = false;
        return true;
    }
    void CloseDevice(BridgeHandle) override
    {
        if (inRead)
            closedDuringRead = true;
        ++closes;
    }

private:
    std::vector<std::uint8_t> m_request;
};

TEST(LinkThreads, CloseWaitsForTheExchangeInProgress)
{
    // Both exchanges the threads share: the meter's live values and the download's record
    // blocks. Each reopens lazily after a close.
    struct Case {
        const char *name;
        std::function<void(InstrumentLink &)> exchange;
    } cases[] = {
        {"live values", [](InstrumentLink &link) { link.ReadLiveValues(); }},
        {"record block",
         [](InstrumentLink &link) {
             std::array<std::uint8_t, Frame::kRecordBytes> dest{};
             ManualResetEvent event(true);
             link.ReadRecordBlock(7, dest, 2, &event);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WatchfulBridge bridge;
        // Holds each read open long enough for the polling thread to see inRead and call Close in
        // the middle of it.
        bridge.readTime = 50ms;
        LiveValues live;
        InstrumentLink link(bridge, live);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (int i = 0; i < 5; ++i)
                c.exchange(link);
            done = true;
        });
        const bool finished = SpinUntil([&] { return done.load(); },
                                        [&] {
                                            // The read may end between this check and the Close.
                                            // The close then falls between exchanges, and the next
                                            // one has to reopen the device.
                                            if (bridge.inRead)
                                                link.Close(); // a removal notice on the UI thread
                                            std::this_thread::yield();
                                        });
        worker.join();
        EXPECT_TRUE(finished);
        // One read per exchange: a close must neither lose an exchange nor cause a second read for
        // it.
        EXPECT_EQ(bridge.reads.load(), 5);
        EXPECT_FALSE(bridge.closedDuringRead);
        // Shows that a close really reached the bridge; without one, the check above would pass
        // without testing anything.
        EXPECT_GE(bridge.closes.load(), 1);
    }
}

// Reports progress like the desktop program would: the UI thread only reads the shared state.
class CountingObserver : public DownloadObserver
{
public:
    std::atomic<int> positions{0};
    std::atomic<int> result{0};
    std::atomic<int> questions{0};
    void Notify(int code, int value) override
    {
        if (code == DownloadNotify::kPosition)
            ++positions;
        if (code == DownloadNotify::kEnd)
            result = value;
    }
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override
    {
        // Answering true confirms the stop, so a single question should end the download.
        ++questions;
        return true;
    }
    void Warn(const QString &) override {}
};

TEST(LinkThreads, DownloadOnAWorkerWhileTheDialogReadsAndCancels)
{
    WatchfulBridge bridge;
    LiveValues live;
    InstrumentLink link(bridge, live);
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    SetBufferTestRecords(buffer, 32512);
    DownloadProgress progress;
    CountingObserver observer;
    DownloadLoop loop(link, buffer, 10);
    // Replaces the loop's own pacing and ignores its int argument, so that the test gets through
    // hundreds of blocks quickly.
    loop.SetPacingWait([](ManualResetEvent &event, int) { event.WaitFor(1ms); });

    std::thread worker([&] { loop.Run(progress, observer); });
    // The dialog side: read the text while the worker writes it, then press Cancel.
    QString seen;
    // Cancelling only after 200 reads puts the cancel in the middle of the download. The repeated
    // Text() calls overlap the worker's updates, which is the access ThreadSanitizer is meant to
    // watch.
    const bool reached = SpinUntil([&] { return bridge.reads >= 200; }, [&] { seen = progress.Text(); });
    progress.RequestCancel();
    // Join before the ASSERT: a failed ASSERT returns from the test, and destroying a thread that
    // is still joinable ends the program.
    worker.join();
    ASSERT_TRUE(reached);

    EXPECT_EQ(observer.result.load(), DownloadResult::kUserBreak);
    EXPECT_EQ(observer.questions.load(), 1);
    EXPECT_LT(bridge.reads.load(), 2501);
    EXPECT_TRUE(progress.Text().endsWith(QStringLiteral("/32512)")));
}

} // namespace
