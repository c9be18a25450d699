// The frame's pure decisions: polling, the blinking lamp, the connection pane, enable rules.

#include "FrameLogic.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Ticks of timer 1 every 500 ms from t = 0 for `seconds`; returns the times that polled.
std::vector<std::int64_t> PollTimes(int interval, int seconds)
{
    std::vector<std::int64_t> polls;
    // A last poll of -1 stands for "no poll yet", which is why the tick at 0 ms already polls
    // whatever the interval.
    std::int64_t last = -1;
    // The end is included: 3 seconds give seven ticks, 0 to 3000.
    for (std::int64_t now = 0; now <= seconds * 1000; now += 500) {
        // Built afresh on each tick, so the fields not set here keep their defaults, and those
        // must allow polling for the helper to return anything.
        PollInputs in;
        in.connected = true;
        in.interval = interval;
        in.lastPollTick = last;
        in.now = now;
        if (ShouldPollOnTick(in)) {
            polls.push_back(now);
            // Moves only when a poll is made, so the interval is measured from the last poll and
            // not from the last tick.
            last = now;
        }
    }
    return polls;
}

TEST(Polling, IntervalOfOneOrZeroPollsOnEveryTick)
{
    // An interval of 1 is not held to a full 1000 ms: the ticks at 500, 1500 and 2500 poll too,
    // just as with 0.
    for (int interval : {0, 1}) {
        const auto polls = PollTimes(interval, 3);
        EXPECT_EQ(polls, (std::vector<std::int64_t>{0, 500, 1000, 1500, 2000, 2500, 3000})) << interval;
    }
}

TEST(Polling, IntervalOfFiveWaitsFiveWholeSeconds)
{
    EXPECT_EQ(PollTimes(5, 16), (std::vector<std::int64_t>{0, 5000, 10000, 15000}));
    // A tick 5 s after a poll made off the 500 ms grid (e.g. 4999 ms) still waits for the next.
    PollInputs in;
    in.connected = true;
    in.interval = 5;
    // The limit is inclusive and counted in milliseconds: 5000 - 1 = 4999 is too early, 5001 - 1 =
    // 5000 polls.
    in.lastPollTick = 1;
    in.now = 5000;
    EXPECT_FALSE(ShouldPollOnTick(in));
    in.now = 5001;
    EXPECT_TRUE(ShouldPollOnTick(in));
    in.lastPollTick = -1; // the polling settings were just changed
    // Taken as a plain time, -1 would be only 3 ms ago and the poll would be refused; it has to be
    // recognised as a marker before any subtraction.
    in.now = 2;
    EXPECT_TRUE(ShouldPollOnTick(in));
}

TEST(Polling, NothingPollsWhenDisconnectedPausedOrAutoReadOff)
{
    PollInputs in;
    in.connected = true;
    // The baseline: connected with everything else at its default polls. Each case below starts
    // from a copy of it and changes one field, so a refusal can only come from that field.
    EXPECT_TRUE(ShouldPollOnTick(in));
    PollInputs off = in;
    off.connected = false;
    EXPECT_FALSE(ShouldPollOnTick(off));
    off = in;
    off.autoRead = 0;
    EXPECT_FALSE(ShouldPollOnTick(off));
    off = in;
    off.pollEnabled = false;
    EXPECT_FALSE(ShouldPollOnTick(off));
}

TEST(StatusLamp, BlinksGreenFiveHundredAndDarkThreeHundredMilliseconds)
{
    StatusLampBlinker lamp;
    std::vector<int> images;
    // Nineteen samples on one lamp, which keeps its phase between calls. Both limits are
    // exclusive: at 1500 exactly 500 ms have passed and the lamp is still green, at 1900 exactly
    // 300 ms and it is still dark.
    for (std::int64_t t = 1000; t <= 2800; t += 100)
        images.push_back(lamp.Next(true, true, 1, t));
    // Green from 1000 until more than 500 ms have passed (1600), dark until more than 300 ms
    // (2000), green again from 2000 until 2600.
    const std::vector<int> expected{1, 1, 1, 1, 1, 1, 7, 7, 7, 7, 1, 1, 1, 1, 1, 1, 7, 7, 7};
    EXPECT_EQ(images, expected);
}

TEST(StatusLamp, SilentOrDisconnectedIsGreyAndForgetsThePhase)
{
    // One lamp serves all the calls below, so their order and times matter: each result depends on
    // the phase the earlier calls left.
    StatusLampBlinker lamp;
    EXPECT_EQ(lamp.Next(false, false, 1, 0), 8);
    EXPECT_EQ(lamp.Next(true, false, 1, 100), 7);
    EXPECT_EQ(lamp.Next(true, true, 1, 200), 1);
    // 600 ms after the green start at 200, past the 500 ms limit.
    EXPECT_EQ(lamp.Next(true, true, 1, 800), 7);
    EXPECT_EQ(lamp.Next(true, false, 1, 900), 7); // silent: the phase is forgotten
    // Only 150 ms after the dark phase began at 800. Had the silent call not cleared the phase,
    // the lamp would still be dark here.
    EXPECT_EQ(lamp.Next(true, true, 1, 950), 1);  // answering again starts green
    EXPECT_EQ(lamp.Next(true, true, 0, 2000), 7); // polling off: steady dark
    // Unlike silence, switching polling off leaves the phase alone: 2001 - 950 = 1051 ms is past
    // the green limit, whereas a cleared phase would have started green.
    EXPECT_EQ(lamp.Next(true, true, 1, 2001), 7); // the green phase of 950 ran out meanwhile
}

TEST(ConnectionPane, TextsOfTheThreeStates)
{
    EXPECT_EQ(ConnectionPaneText(false, false), "No device");
    // Without a connection the second argument makes no difference.
    EXPECT_EQ(ConnectionPaneText(false, true), "No device");
    EXPECT_EQ(ConnectionPaneText(true, true), "Meter:Connected<Connected>");
    EXPECT_EQ(ConnectionPaneText(true, false), "Meter:Connected<Disconnected>");
}

// The expected answer of one rule in each frame state. Rows are filled by position, so a new state
// needs its column added to every row: a value left out at the end silently becomes false.
struct RuleRow {
    EnableRule rule;
    bool noDevice, answering, silent, busy, loaded, monitoring, monitoringUnplugged, monitoringBusy;
};

TEST(EnableRules, EachRuleInEachConnectionState)
{
    // The states are also filled by position: connected, answering, busy, records loaded,
    // monitoring. Values left out stay at their defaults.
    const FrameState noDevice{};
    const FrameState answering{true, true, false, false};
    const FrameState silent{true, false, false, false};
    // Records are loaded here as well, so the false in the RecordsLoaded row shows that being busy
    // outweighs them.
    const FrameState busy{true, true, true, true};
    const FrameState loaded{false, false, false, true};
    const FrameState monitoring{true, true, false, false, true};
    const FrameState monitoringUnplugged{false, false, false, false, true}; // a session outlives the connection
    const FrameState monitoringBusy{true, true, true, false, true};
    // In both busy columns only Always holds. Silent differs from answering only for
    // ConnectedLive, and monitoring differs from answering only for ConnectedNotMonitoring and
    // Monitoring.
    const RuleRow rows[] = {
        {EnableRule::Always, true, true, true, true, true, true, true, true},
        {EnableRule::Disconnected, true, false, false, false, true, false, true, false},
        {EnableRule::Connected, false, true, true, false, false, true, false, false},
        {EnableRule::ConnectedLive, false, true, false, false, false, true, false, false},
        {EnableRule::Idle, true, true, true, false, true, true, true, false},
        {EnableRule::RecordsLoaded, false, false, false, false, true, false, false, false},
        {EnableRule::ConnectedNotMonitoring, false, true, true, false, false, false, false, false},
        {EnableRule::Monitoring, false, false, false, false, false, true, true, false},
    };
    for (const RuleRow &r : rows) {
        SCOPED_TRACE(static_cast<int>(r.rule));
        EXPECT_EQ(IsEnabled(r.rule, noDevice), r.noDevice);
        EXPECT_EQ(IsEnabled(r.rule, answering), r.answering);
        EXPECT_EQ(IsEnabled(r.rule, silent), r.silent);
        EXPECT_EQ(IsEnabled(r.rule, busy), r.busy);
        EXPECT_EQ(IsEnabled(r.rule, loaded), r.loaded);
        EXPECT_EQ(IsEnabled(r.rule, monitoring), r.monitoring);
        EXPECT_EQ(IsEnabled(r.rule, monitoringUnplugged), r.monitoringUnplugged);
        EXPECT_EQ(IsEnabled(r.rule, monitoringBusy), r.monitoringBusy);
    }
}

} // namespace

namespace {

struct TitleCase {
    int view;
    bool loaded;
    const char *file;
    const char *title;
};

TEST(ViewTitles, RecordViewShowsTheFileNameWithoutFolderAndExtension)
{
    // The file counts only in view 1 with records loaded. Just the last extension is dropped, so
    // "a.b.WRec" keeps "a.b", and views other than 0 and 1 get an empty title.
    const TitleCase cases[] = {
        {0, false, "", "Meter"},
        {0, true, "/r/x.WRec", "Meter"},
        {1, false, "/r/x.WRec", "Record"},
        {1, true, "/data/2026/a.b.WRec", "Record[a.b]"},
        {1, true, "/data/noext", "Record[noext]"},
        {1, true, "plain.WRec", "Record[plain]"},
        {2, true, "/r/x.WRec", ""},
        {-1, false, "", ""},
    };
    for (const TitleCase &c : cases)
        EXPECT_EQ(ViewTitle(c.view, c.loaded, QString::fromUtf8(c.file)), QString::fromUtf8(c.title)) << c.file;
}

TEST(ViewTitles, RecordFileNamesEndInWRecWMonOrWSurInAnyCase)
{
    EXPECT_TRUE(IsRecordFileName("/r/x.WRec"));
    EXPECT_TRUE(IsRecordFileName("/r/x.WREC"));
    EXPECT_TRUE(IsRecordFileName("x.wrec"));
    // A bare extension has no name before it and is refused, here and for the other two kinds
    // below.
    EXPECT_FALSE(IsRecordFileName(".WRec"));
    EXPECT_FALSE(IsRecordFileName("/r/x.txt"));
    EXPECT_FALSE(IsRecordFileName("/r/x.WRec.bak"));
    EXPECT_TRUE(IsRecordFileName("/r/x.WMon"));
    EXPECT_TRUE(IsRecordFileName("x.wmon"));
    EXPECT_FALSE(IsRecordFileName(".WMon"));
    // The extension must end the name. Side files such as SQLite keeps next to a database, "-wal"
    // here and "-journal" below, are not record files.
    EXPECT_FALSE(IsRecordFileName("/r/x.WMon-wal"));
    EXPECT_TRUE(IsRecordFileName("/r/x.WSur"));
    EXPECT_TRUE(IsRecordFileName("x.WSUR"));
    EXPECT_FALSE(IsRecordFileName(".wsur"));
    EXPECT_FALSE(IsRecordFileName("/r/x.WSur-journal"));
}

TEST(Monitoring, TheProposedFileAndTheStatusPane)
{
    // Local time (Shanghai, as the tests run): 14 December 2026 09:05:59, and a minute before
    // midnight.
    EXPECT_EQ(ProposedMonitorFile("/home/u/REC", 1'797'210'359'000), "/home/u/REC/Monitor-20261214-0905.WMon");
    // 23:59 in Shanghai is 15:59 UTC, so this fails in another time zone. Seconds are cut off, not
    // rounded: 09:05:59 above gives 0905.
    EXPECT_EQ(ProposedMonitorFile("/r", 1'797'263'940'000), "/r/Monitor-20261214-2359.WMon");
    // Only exactly one reading takes the singular; zero is plural.
    EXPECT_EQ(MonitorPaneText(0), "Monitoring: 0 readings");
    EXPECT_EQ(MonitorPaneText(1), "Monitoring: 1 reading");
    EXPECT_EQ(MonitorPaneText(604800), "Monitoring: 604800 readings");
}

} // namespace

TEST(StoredSize, TheFrameComesOffTheStoredOuterSize)
{
    struct Case { QMargins frame; QSize client; };
    const QSize outer(1000, 700);
    // Margins are left, top, right, bottom. For the second row 1000 - 1 - 1 = 998 and 700 - 25 - 1
    // = 674; in the last, 1000 - 1200 is negative and is raised to 1.
    const Case cases[] = {
        {QMargins(0, 0, 0, 0), QSize(1000, 700)},     // no window manager
        {QMargins(1, 25, 1, 1), QSize(998, 674)},     // openbox's frame
        {QMargins(0, 24, 0, 0), QSize(1000, 676)},    // a title bar without side borders
        {QMargins(4, 30, 4, 4), QSize(992, 666)},
        {QMargins(0, 0, 8, 0), QSize(992, 700)},      // a border on one side only
        {QMargins(600, 400, 600, 400), QSize(1, 1)},  // never below one pixel
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ClientSizeForOuter(outer, c.frame), c.client) << c.frame.top();
        // Framed again, the client gives the outer size back: start, exit, start is stable.
        if (c.client.width() > 1) {
            // The clamped row is left out because it cannot come back: 1 + 1200 = 1201, not 1000.
            EXPECT_EQ(c.client.grownBy(c.frame), outer);
        }
    }
}
