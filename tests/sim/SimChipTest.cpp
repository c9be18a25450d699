// The simulated CH9326 chip on its own, and the CH9326 backend's rules as it meets them: the
// line rate, replies in pieces, time-outs kept across handles, a stuck chip. The chip runs on
// its own clock here (latency=off), so every time below is the chip's, exact and immediate.

#include "BridgeSettings.h"
#include "Ch9326Framing.h"
#include "InstrumentLink.h"
#include "Protocol.h"
#include "SimChipBridge.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace BridgeSettings;

class SimChipTest : public ::testing::Test
{
protected:
    SimChipTest() { options.lineLatency = false; }

    void Make() { bridge = std::make_unique<SimChipBridge>(options, host.Fn()); }
    SimChip &Chip() { return bridge->Chip(); }

    // One report with the request's bytes.
    static Ch9326::Report RequestReport(const Request &r) { return Ch9326::SplitIntoReports(r.View()).at(0); }

    // Every input report the port gives within the time-out, one after another; a port that
    // never runs dry fails the test instead of hanging it.
    static std::vector<Ch9326::Report> ReadAll(HidPort &port, int timeoutMs)
    {
        constexpr std::size_t kMostReports = 64;
        std::vector<Ch9326::Report> reports;
        Ch9326::Report r;
        while (reports.size() < kMostReports && port.ReadReport(r, timeoutMs) > 0)
            reports.push_back(r);
        EXPECT_LT(reports.size(), kMostReports) << "the port never ran dry";
        return reports;
    }

    // Connects through the link, sets a write time-out of 50 ms, then sticks the chip. The
    // link's handle; kNoHandle when the connection failed.
    BridgeHandle ConnectThenStick(InstrumentLink &link)
    {
        if (!link.ConnectAttempt() || !bridge->SetTimeOut(link.Handle(), 50, 400))
            return kNoHandle;
        Chip().SetStuck(true);
        return link.Handle();
    }

    bool Send(BridgeHandle h, const Request &r)
    {
        return bridge->WriteData(h, r.bytes.data(), static_cast<int>(r.length), nullptr);
    }

    ManualHost host;
    SimOptions options;
    std::unique_ptr<SimChipBridge> bridge;
    LiveValues live;
};

TEST_F(SimChipTest, NothingPassesAt9600UntilTheSetUpReport)
{
    Make();
    std::unique_ptr<HidPort> port = Chip().Open(kVendorId, kProductId);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(Chip().Open(0x1234, kProductId), nullptr);

    ASSERT_TRUE(port->WriteReport(RequestReport(BuildIdentifyRequest()), 400));
    EXPECT_TRUE(ReadAll(*port, 400).empty()); // the instrument hears noise at 9600 baud
    EXPECT_EQ(Chip().InputReports(), 0);

    const Ch9326::Report wrongRate = {0xFF, 0xC7, 0x12, 0x34, 0x10};
    EXPECT_FALSE(port->SendSetupReport(wrongRate)); // a rate code the chip does not know
    ASSERT_TRUE(port->SendSetupReport(*Ch9326::LineSetupReport(kRateBaud, kRateParity, kRateStopBits,
                                                                kRateDataBits, kRateInterval)));
    ASSERT_TRUE(port->WriteReport(RequestReport(BuildIdentifyRequest()), 400));
    const std::vector<Ch9326::Report> reply = ReadAll(*port, 400);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0][0], 11); // the count byte, then 'Z', the echo and the model
    EXPECT_TRUE(AcceptReply(std::span<const std::uint8_t>(reply[0]).subspan(1, 11), IdentifyRule()));

    // Unplugging resets the chip to 9600 baud; the old port is dead.
    bridge->PullCable();
    Ch9326::Report r;
    EXPECT_EQ(port->ReadReport(r, 0), -1);
    EXPECT_FALSE(port->WriteReport(RequestReport(BuildIdentifyRequest()), 400));
    bridge->PlugCable();
    std::unique_ptr<HidPort> again = Chip().Open(kVendorId, kProductId);
    ASSERT_TRUE(again->WriteReport(RequestReport(BuildIdentifyRequest()), 400));
    EXPECT_TRUE(ReadAll(*again, 400).empty());
}

TEST_F(SimChipTest, RepliesComeInPiecesAndTheBackendJoinsThem)
{
    options.gap = 1.0; // the instrument pauses in every reply
    Make();
    InstrumentLink link(*bridge, live);
    ASSERT_TRUE(link.ConnectAttempt());
    ASSERT_TRUE(link.ReadLiveValues());
    ParamBlock block;
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Recording, block));
    EXPECT_EQ(Chip().SplitReplies(), 5); // identify, live values, three segments
    EXPECT_EQ(Chip().InputReports(), 10);

    // At the report level: a pause longer than the receive interval sends what came so far.
    std::unique_ptr<HidPort> port = Chip().Open(kVendorId, kProductId);
    ASSERT_TRUE(port->WriteReport(RequestReport(BuildLiveValuesRequest()), 400));
    const std::vector<Ch9326::Report> pieces = ReadAll(*port, 400);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0][0] + pieces[1][0], 18);
    EXPECT_EQ(pieces[0][1], 'Z');
}

TEST_F(SimChipTest, AReplyLongerThanAReportComesInTwoAndATooLongReplyInOneReportIsRefused)
{
    options.faults.longReply = 1.0; // every reply gains 1 to 4 bytes
    options.cleanExchanges = 1;     // but the identification
    Make();
    InstrumentLink link(*bridge, live);
    ASSERT_TRUE(link.ConnectAttempt());
    std::unique_ptr<HidPort> port = Chip().Open(kVendorId, kProductId);
    ASSERT_TRUE(port->WriteReport(RequestReport(BuildRecordRequest(0)), 400));
    const std::vector<Ch9326::Report> pieces = ReadAll(*port, 400);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0][0], 31); // a full report leaves at once
    EXPECT_GE(pieces[1][0], 1);
    EXPECT_LE(pieces[1][0], 4);
    port.reset();

    // Through the link: a live-values reply that is too long (within one report) is refused,
    // and the next exchange still pairs request and reply.
    EXPECT_FALSE(link.ReadLiveValues());
    bridge->Cable().SetFaults({});
    EXPECT_TRUE(link.ReadLiveValues());
}

TEST_F(SimChipTest, AReadEndsWhenTheExpectedLengthIsIn)
{
    options.usbPollMs = 0;
    Make();
    InstrumentLink link(*bridge, live);
    ASSERT_TRUE(link.ConnectAttempt());
    // A record block fills a report: it is read the moment its last byte is in, 37 bytes of line
    // time after the request started (3.2 ms); no waiting for the line to fall silent.
    const std::int64_t before = Chip().NowMs();
    std::array<std::uint8_t, 26> dest{};
    ASSERT_TRUE(link.ReadRecordBlock(0, dest, 2, nullptr));
    EXPECT_LE(Chip().NowMs() - before, 4);
}

TEST_F(SimChipTest, TimeOutsSetAtConnectHoldForAHandleOpenedLater)
{
    Make();
    const BridgeHandle first = bridge->OpenDevice(kVendorId, kProductId);
    ASSERT_TRUE(bridge->SetRate(first, kRateBaud, kRateParity, kRateStopBits, kRateDataBits, kRateInterval));
    ASSERT_TRUE(bridge->SetTimeOut(first, 400, 30));
    bridge->CloseDevice(first);

    options.faults.drop = 1.0;
    bridge->Cable().SetFaults(options.faults); // no reply comes: the read waits its whole time-out
    const BridgeHandle later = bridge->OpenDevice(kVendorId, kProductId); // a lazy re-open: no set-up
    ASSERT_TRUE(Send(later, BuildLiveValuesRequest()));
    const std::int64_t before = Chip().NowMs();
    std::uint8_t buffer[kReadBufferSize];
    int length = kReadBufferSize;
    EXPECT_FALSE(bridge->ReadData(later, buffer, &length, 18, nullptr));
    EXPECT_EQ(Chip().NowMs() - before, 30);
}

TEST_F(SimChipTest, AWriteToAStuckChipReturnsAtTheWriteTimeOut)
{
    Make();
    InstrumentLink link(*bridge, live);
    const BridgeHandle h = ConnectThenStick(link);
    ASSERT_NE(h, kNoHandle);
    const std::int64_t before = Chip().NowMs();
    EXPECT_FALSE(Send(h, BuildLiveValuesRequest()));
    EXPECT_EQ(Chip().NowMs() - before, 50);

    EXPECT_FALSE(link.ReadLiveValues()); // the exchange fails instead of hanging
    Chip().SetStuck(false);
    EXPECT_TRUE(link.ReadLiveValues());
}

TEST_F(SimChipTest, ARequestThatWentOutLateHasItsReplyDiscardedBeforeTheNextExchange)
{
    Make();
    InstrumentLink link(*bridge, live);
    const BridgeHandle h = ConnectThenStick(link);
    ASSERT_NE(h, kNoHandle);
    EXPECT_FALSE(Send(h, BuildLiveValuesRequest()));
    std::uint8_t buffer[kReadBufferSize];
    int length = kReadBufferSize;
    EXPECT_FALSE(bridge->ReadData(h, buffer, &length, 18, nullptr)); // nothing is read meanwhile

    Chip().SetStuck(false); // the live-values request goes out now, and is answered
    const std::int64_t wentOut = Chip().NowMs();
    ASSERT_TRUE(Send(h, BuildIdentifyRequest()));
    EXPECT_GE(Chip().NowMs(), wentOut + 400); // the late reply had the read time-out to come
    length = kReadBufferSize;
    ASSERT_TRUE(bridge->ReadData(h, buffer, &length, 11, nullptr));
    EXPECT_TRUE(AcceptReply(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(length)), IdentifyRule()));
    EXPECT_TRUE(link.ReadLiveValues());
}

TEST_F(SimChipTest, AReportTheKernelGaveUpOnNeverGoesOut)
{
    Make();
    InstrumentLink link(*bridge, live);
    const BridgeHandle h = ConnectThenStick(link);
    ASSERT_NE(h, kNoHandle);
    const int exchanges = bridge->Cable().Exchanges();
    EXPECT_FALSE(Send(h, BuildLiveValuesRequest()));
    // Past the kernel's limit it is dropped: reads waiting behind it get nothing until then.
    const std::int64_t before = Chip().NowMs();
    std::uint8_t buffer[kReadBufferSize];
    for (int reads = 0; reads < 100 && Chip().NowMs() - before < SimChip::kKernelWriteLimitMs; ++reads) {
        int length = kReadBufferSize;
        ASSERT_FALSE(bridge->ReadData(h, buffer, &length, 18, nullptr));
    }
    ASSERT_GE(Chip().NowMs() - before, SimChip::kKernelWriteLimitMs);
    Chip().SetStuck(false);
    EXPECT_EQ(bridge->Cable().Exchanges(), exchanges); // the instrument heard none of them
    EXPECT_TRUE(link.ReadLiveValues());
}

TEST_F(SimChipTest, ALineFrameOtherThan8N1ReachesTheInstrumentAsNoise)
{
    Make();
    const BridgeHandle h = bridge->OpenDevice(kVendorId, kProductId);
    ASSERT_TRUE(bridge->SetRate(h, kRateBaud, kRateParity, kRateStopBits, 3, kRateInterval)); // 7 data bits
    ASSERT_TRUE(Send(h, BuildIdentifyRequest()));
    std::uint8_t buffer[kReadBufferSize];
    int length = kReadBufferSize;
    EXPECT_FALSE(bridge->ReadData(h, buffer, &length, 11, nullptr));
    ASSERT_TRUE(bridge->SetRate(h, kRateBaud, kRateParity, kRateStopBits, kRateDataBits, kRateInterval));
    ASSERT_TRUE(Send(h, BuildIdentifyRequest()));
    length = kReadBufferSize;
    EXPECT_TRUE(bridge->ReadData(h, buffer, &length, 11, nullptr));
}

TEST_F(SimChipTest, AReplyStillOnTheLineComesToTheNextOpen)
{
    Make();
    InstrumentLink link(*bridge, live); // sets the line up
    ASSERT_TRUE(link.ConnectAttempt());
    std::unique_ptr<HidPort> first = Chip().Open(kVendorId, kProductId);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->WriteReport(RequestReport(BuildIdentifyRequest()), 400));
    first.reset(); // closed before the reply is in
    std::unique_ptr<HidPort> second = Chip().Open(kVendorId, kProductId);
    ASSERT_NE(second, nullptr);
    const std::vector<Ch9326::Report> reply = ReadAll(*second, 400);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0][0], 11);
}

} // namespace
