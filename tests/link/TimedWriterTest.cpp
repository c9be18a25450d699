// Writes to a device whose write call blocks: the caller is back at its time-out, the writer
// stays busy until the call ends, a call that succeeds after its caller gave up is reported,
// and closing waits for a call under way.

#include "TimedWriter.h"

#include "BackgroundCloser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A write call that blocks while the device is stuck.
struct StuckDevice {
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck = true;
    bool result = true; // what a call returns once the device is free
    int calls = 0;
    int ended = 0;

    bool Write()
    {
        std::unique_lock lock(mutex);
        ++calls;
        changed.wait(lock, [this] { return !stuck; });
        ++ended;
        return result;
    }
    void Free()
    {
        std::lock_guard lock(mutex);
        stuck = false;
        changed.notify_all();
    }
};

TEST(TimedWriter, AStuckWriteReturnsAtItsTimeOutAndHoldsTheWriterUntilItEnds)
{
    StuckDevice device;
    {
        TimedWriter writer([&](const std::vector<std::uint8_t> &) { return device.Write(); });
        EXPECT_FALSE(writer.Write({1, 2}, 20));
        EXPECT_TRUE(writer.Busy());
        EXPECT_FALSE(writer.Write({3}, 20)); // the first call still holds the device
        {
            std::lock_guard lock(device.mutex);
            EXPECT_EQ(device.calls, 1);
        }
        device.Free();
        ASSERT_TRUE(writer.WaitIdle(5000));
        // The first write went out late: the next is refused until that has been taken.
        EXPECT_FALSE(writer.Write({4}, 5000));
        const std::int64_t now = TimedWriter::SteadyMs();
        const std::optional<std::int64_t> late = writer.TakeLateEnd();
        ASSERT_TRUE(late.has_value());
        EXPECT_LE(*late, now);
        EXPECT_FALSE(writer.TakeLateEnd().has_value()); // once
        EXPECT_TRUE(writer.Write({4}, 5000)); // a free device takes the next write
        EXPECT_FALSE(writer.Busy());
        std::lock_guard lock(device.mutex);
        EXPECT_EQ(device.calls, 2);
    }
    EXPECT_EQ(device.ended, 2);
}

TEST(TimedWriter, AWriteThatFailsAfterItsCallerGaveUpIsNotReportedLate)
{
    StuckDevice device;
    device.result = false; // e.g. the kernel gave up on the device
    TimedWriter writer([&](const std::vector<std::uint8_t> &) { return device.Write(); });
    EXPECT_FALSE(writer.Write({1}, 10));
    device.Free();
    ASSERT_TRUE(writer.WaitIdle(5000));
    EXPECT_FALSE(writer.TakeLateEnd().has_value());
    device.result = true; // read by the writer's thread only after the next Write hands it over
    EXPECT_TRUE(writer.Write({2}, 5000));
    EXPECT_FALSE(writer.TakeLateEnd().has_value()); // a write waited for is never late
}

TEST(TimedWriter, TheCallsResultIsReturnedAndTheBytesArriveWhole)
{
    std::vector<std::vector<std::uint8_t>> seen;
    bool accept = true;
    TimedWriter writer([&](const std::vector<std::uint8_t> &bytes) {
        seen.push_back(bytes);
        return accept;
    });
    EXPECT_TRUE(writer.Write({1, 2, 3}, 5000));
    accept = false; // read by the writer's thread only after the next Write hands it over
    EXPECT_FALSE(writer.Write({4}, 5000));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(seen[1], (std::vector<std::uint8_t>{4}));
}

TEST(TimedWriter, ClosingWaitsForAWriteUnderWay)
{
    StuckDevice device;
    auto writer = std::make_unique<TimedWriter>([&](const std::vector<std::uint8_t> &) { return device.Write(); });
    EXPECT_FALSE(writer->Write({1}, 10));
    std::thread freer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        device.Free();
    });
    writer.reset(); // returns only once the call has ended
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.ended, 1);
    freer.join();
}

TEST(TimedWriter, AWriterHandedToTheBackgroundCloserIsClosedWithoutTheCallerWaiting)
{
    StuckDevice device;
    auto writer = std::make_unique<TimedWriter>([&](const std::vector<std::uint8_t> &) { return device.Write(); });
    EXPECT_FALSE(writer->Write({1}, 10));
    bool closed = false;
    BackgroundCloser closer;
    closer.Hand([w = std::move(writer), &closed]() mutable {
        w.reset();
        closed = true;
    });
    EXPECT_EQ(closer.Pending(), 1u); // back at once, the call still stuck
    device.Free();
    closer.Wait();
    EXPECT_TRUE(closed);
    EXPECT_EQ(closer.Pending(), 0u);
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.ended, 1);
}

} // namespace
