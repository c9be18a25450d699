/*
 * Drives the simulated bridge directly through its handle calls, with no link on top, to pin down
 * how opening, line rate, cable, faults and line time behave. One identification exchange serves
 * as the probe: it succeeds only when the handle is alive, the rate is right and the reply arrives
 * whole. The rate has to be set after each plugging in, so most tests open and set up in one step
 * before they probe. The options go in when a bridge is built, so each test changes them first.
 * The last test follows cable changes through the device watcher and needs a Qt event loop.
 */
#include "BridgeSettings.h"
#include "SimBridge.h"
#include "SimDeviceWatcher.h"
#include "SimTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace BridgeSettings;

class SimBridgeTest : public ::testing::Test
{
protected:
    // With latency off, line time is counted but not waited for; only the test that measures
    // waiting turns it on.
    SimBridgeTest() { options.lineLatency = false; }

    // Opens the bridge and gives it the rate and time-outs an exchange needs. A refused open
    // returns kNoHandle with nothing set, which callers can pass on: the exchange then fails.
    BridgeHandle OpenAndSet(SimBridge &bridge)
    {
        const BridgeHandle h = bridge.OpenDevice(kVendorId, kProductId);
        if (h != kNoHandle) {
            bridge.SetRate(h, kRateBaud, kRateParity, kRateStopBits, kRateDataBits, kRateInterval);
            bridge.SetTimeOut(h, kWriteTimeoutMs, kReadTimeoutMs);
        }
        return h;
    }

    // One identification exchange; true when an acceptable reply came back.
    bool Identify(SimBridge &bridge, BridgeHandle h)
    {
        const Request r = BuildIdentifyRequest();
        if (!bridge.WriteData(h, r.bytes.data(), static_cast<int>(r.length), nullptr))
            return false;
        std::uint8_t buffer[100];
        // Goes in as the room in the buffer and comes back as the number of bytes read, which is
        // the length the rule then judges.
        int length = 100;
        if (!bridge.ReadData(h, buffer, &length, static_cast<int>(IdentifyRule().length), nullptr))
            return false;
        return AcceptReply({buffer, static_cast<std::size_t>(length)}, IdentifyRule());
    }

    ManualHost host;
    SimOptions options;
};

TEST_F(SimBridgeTest, OnlyTheBridgesIdsOpen)
{
    SimBridge bridge(options, host.Fn());
    EXPECT_EQ(bridge.OpenDevice(0x1234, kProductId), kNoHandle);
    EXPECT_NE(bridge.OpenDevice(kVendorId, kProductId), kNoHandle);
}

TEST_F(SimBridgeTest, TheChipTalksToTheInstrumentOnlyAtItsRate)
{
    SimBridge bridge(options, host.Fn());
    const BridgeHandle h = bridge.OpenDevice(kVendorId, kProductId);
    EXPECT_FALSE(Identify(bridge, h)); // 9600 baud after plugging in: noise to the instrument
    EXPECT_FALSE(bridge.SetRate(h, 12, 4, 1, 4, 16));
    EXPECT_TRUE(bridge.SetRate(h, kRateBaud, kRateParity, kRateStopBits, kRateDataBits, kRateInterval));
    EXPECT_TRUE(Identify(bridge, h));

    // The chip keeps its rate across a close and a plain re-open...
    bridge.CloseDevice(h);
    const BridgeHandle again = bridge.OpenDevice(kVendorId, kProductId);
    EXPECT_TRUE(Identify(bridge, again));
    // ... but not across unplugging.
    bridge.PullCable();
    bridge.PlugCable();
    const BridgeHandle replugged = bridge.OpenDevice(kVendorId, kProductId);
    EXPECT_FALSE(Identify(bridge, replugged));
}

TEST_F(SimBridgeTest, PullingTheCableKillsHandlesAndIsHeard)
{
    SimBridge bridge(options, host.Fn());
    std::vector<bool> heard;
    bridge.AddCableListener([&](bool plugged) { heard.push_back(plugged); });
    const BridgeHandle h = OpenAndSet(bridge);
    bridge.PullCable();
    bridge.PullCable(); // already out: nothing to hear
    EXPECT_FALSE(Identify(bridge, h));
    EXPECT_EQ(bridge.OpenDevice(kVendorId, kProductId), kNoHandle);
    bridge.PlugCable();
    EXPECT_TRUE(Identify(bridge, OpenAndSet(bridge)));
    EXPECT_FALSE(Identify(bridge, h)); // the old handle stays dead
    // Just two entries: neither the second pull nor the refused open was reported.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(SimBridgeTest, UnplugAfterNExchangesAndReplugAfterNOpens)
{
    options.unplugAfter = 3;
    options.replugAfter = 2;
    SimBridge bridge(options, host.Fn());
    std::vector<bool> heard;
    bridge.AddCableListener([&](bool plugged) { heard.push_back(plugged); });
    const BridgeHandle h = OpenAndSet(bridge);
    EXPECT_TRUE(Identify(bridge, h));
    EXPECT_TRUE(Identify(bridge, h));
    EXPECT_TRUE(Identify(bridge, h)); // the third completes, then the cable goes
    EXPECT_FALSE(bridge.CablePlugged());
    EXPECT_FALSE(Identify(bridge, h));
    EXPECT_EQ(bridge.OpenDevice(kVendorId, kProductId), kNoHandle);
    EXPECT_EQ(bridge.OpenDevice(kVendorId, kProductId), kNoHandle);
    // The two refused opens above use up replugAfter, so this third one finds the cable in. It
    // must set the rate again, because unplugging put the chip back to 9600 baud.
    const BridgeHandle back = OpenAndSet(bridge);
    EXPECT_NE(back, kNoHandle);
    EXPECT_TRUE(Identify(bridge, back));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Identify(bridge, back)); // unplugging happens once
}

TEST_F(SimBridgeTest, TheLineCountsEveryByteAndWaitsWhenModelled)
{
    SimBridge counted(options, host.Fn());
    const BridgeHandle h = OpenAndSet(counted);
    ASSERT_TRUE(Identify(counted, h));
    // A request of 3 bytes and a reply of 11 make 14 bytes, or 140 bits: about 1.2 ms at 115200
    // baud. The time is added up even though nobody waited for it.
    EXPECT_EQ(counted.LineTime(), SimLine::ByteTime(3 + 11));
    EXPECT_EQ(SimLine::ByteTime(11520), std::chrono::seconds(1)); // 115200 baud, 10 bits a byte

    options.lineLatency = true;
    SimBridge timed(options, host.Fn());
    const BridgeHandle t = OpenAndSet(timed);
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Identify(timed, t));
    // Five exchanges need at least 6.1 ms. Only the lower bound is tested, since a busy machine
    // can make the wait longer but not shorter.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 5 * SimLine::ByteTime(3 + 11));
}

TEST_F(SimBridgeTest, ADroppedReplyFailsTheRead)
{
    options.faults.drop = 1;
    SimBridge bridge(options, host.Fn());
    EXPECT_FALSE(Identify(bridge, OpenAndSet(bridge)));
    // An exchange counts once the request has gone out, even when its reply is lost.
    EXPECT_EQ(bridge.Exchanges(), 1);
}

TEST_F(SimBridgeTest, TheWatcherReportsTheCableWithTheBridgesPath)
{
    // Qt keeps references to argc and argv, so both are declared before the application and
    // outlive it. The application is needed because the notices are delivered through its event
    // loop.
    int argc = 1;
    char name[] = "sim_tests";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);

    SimBridge bridge(options, host.Fn());
    // The watcher has no parent, so the unique_ptr is its only owner.
    std::unique_ptr<DeviceWatcher> watcher = bridge.CreateDeviceWatcher(nullptr);
    ASSERT_TRUE(watcher->Start());
    std::vector<std::pair<DeviceWatcher::Change, QString>> notices;
    QObject::connect(watcher.get(), &DeviceWatcher::DeviceNotice,
                     [&](DeviceWatcher::Change change, const QString &path) { notices.emplace_back(change, path); });
    bridge.PullCable();
    EXPECT_TRUE(notices.empty()); // delivered by the event loop, not from inside the pull
    QCoreApplication::processEvents();
    bridge.PlugCable();
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].first, DeviceWatcher::Change::Removal);
    EXPECT_EQ(notices[1].first, DeviceWatcher::Change::Arrival);
    EXPECT_EQ(notices[0].second, QStringLiteral("\\\\?\\HID#VID_1A86&PID_E010#SIM"));
    // The ids begin at index 4, behind the path prefix. indexOf gives -1 when the text is missing,
    // so a result above 0 means it was found, and not at the very start.
    EXPECT_GT(notices[0].second.indexOf(QStringLiteral("HID#VID_1A86&PID_E010")), 0);
}

} // namespace
