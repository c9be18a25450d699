// Monitoring sessions in the desktop program on the simulated instrument: Start and Stop
// Monitoring with their enable rules, the polls the session takes, the status pane, the live
// trend dock, the cable pulled and plugged back (a gap, then readings again), Disconnect, the
// end on closing, the events setting, a start over an earlier file (on a nearly full disk too);
// and sessions opened in the record view like record files.

#include "AppFixture.h"
#include "CDataView.h"
#include "CLiveTrendPanel.h"
#include "CLumoView.h"
#include "CTrendWave.h"
#include "LiveMonitor.h"
#include "MeterForm.h"
#include "MonitorFile.h"
#include "MonitorSchema.h"
#include "MonitorSession.h"
#include "RecordListModel.h"
#include "SimDeviceWatcher.h"
#include "SimKinds.h"
#include "SmallDisk.h"
#include "SqliteDatabase.h"
#include "StatusPanes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSpinBox>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <map>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

using Icon = UserPrompts::Icon;

// 14 December 2026 10:00:00 in Shanghai, in ms.
constexpr std::int64_t kWallStart = 1'797'213'600'000;
const QString kConnectedOk = QStringLiteral("Connected to the device: OK");

#ifndef _WIN32
// Files of the process may grow to `bytes` while it lives (a write past it fails with EFBIG, the
// signal it would raise ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old = {};
    void (*m_oldSignal)(int) = nullptr;
};
#endif

class MonitorTest : public AppFixture, public ::testing::WithParamInterface<SimKind>
{
protected:
    MonitorTest() { m_simKind = GetParam(); }

    bool StartConnected(const SimOptions &sim = QuickSim())
    {
        if (!Start(sim))
            return false;
        m_frame->SetWallClock([this] { return m_wall; });
        const bool connected = Connect();
        m_prompts.Clear();
        return connected;
    }

    QString SessionPath(const char *name = "site.WMon") const { return m_dir.filePath(QLatin1String(name)); }

    bool StartMonitoring(const QString &path)
    {
        m_prompts.QueueFile(path);
        m_frame->OnCommand(CmdStartMonitoring);
        return m_frame->IsMonitoring();
    }

    // Timer ticks 500 ms apart, with the notices of the simulated cable delivered after each.
    void Tick(int ticks)
    {
        for (int t = 0; t < ticks; ++t) {
            m_frame->OnTimer(CMainFrame::kPollTimer);
            Deliver();
            m_now += CMainFrame::kPollPeriodMs;
            m_wall += CMainFrame::kPollPeriodMs;
        }
    }

    std::int64_t Readings() const { return m_frame->Monitor()->ReadingCount(); }
    QString Pane() const { return m_frame->Panes().MonitorShown() ? m_frame->Panes().MonitorText() : QString(); }
    QWidget *MeterControl(int id) const { return m_frame->m_pMeterView->Control(id); }

    // The body of StartOverAnEarlierSessionOnANearlyFullDisk, in a process of its own; what went
    // wrong, or nothing.
    std::string StartOnANearlyFullDisk(off_t free)
    {
        const QString disk = SmallDisk::Folder(m_dir.filePath("disk"));
        if (!QDir().mkpath(disk) || !SmallDisk::Mount(QFile::encodeName(disk).toStdString(), 256 * 1024))
            return "no disk";
        if (!StartConnected())
            return "not connected";
        const QString path = disk + "/site.WMon";
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = kWallStart - 86'400'000;
        start.pollInterval = 5;
        QString why;
        auto earlier = MonitorSession::Create(path, start, {}, &why);
        MonitorReading r;
        for (int i = 0; earlier && i < 20; ++i)
            if (!earlier->Append(r))
                return "no earlier readings";
        if (!earlier || !earlier->Close(start.startMs + 100'000))
            return "no earlier session";
        const auto files = [&] {
            std::map<QString, QByteArray> bytes;
            for (const QString &name : QDir(disk).entryList(QDir::Files | QDir::Hidden))
                if (name != "filler") {
                    QFile f(disk + '/' + name);
                    bytes[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
                }
            return bytes;
        };
        const std::map<QString, QByteArray> before = files();
        if (!SmallDisk::FillAllBut(QFile::encodeName(disk + "/filler").toStdString(), free))
            return "no filler";
        if (!StartMonitoring(path)) {
            const QStringList told{"Could not write " + QDir::toNativeSeparators(path) + ":\n" + SmallDisk::FullDiskText(),
                                   "File:" + QDir::toNativeSeparators(path) + "\nCan not be saved!"};
            if (Texts() != told)
                return "told: " + Texts().join('|').toStdString();
            if (files() != before)
                return "the earlier session changed";
            return {};
        }
        MonitorFile file;
        if (!file.Open(path) || file.Info().startMs != kWallStart || file.CountReadings() != 0)
            return "not the new session: " + file.ErrorText().toStdString();
        Tick(2);
        m_frame->OnCommand(CmdStopMonitoring);
        const QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden);
        if (left != QStringList({"filler", "site.WMon"}) && left != QStringList({"filler", "site.WMon", "site.WMon-shm", "site.WMon-wal"}))
            return "left: " + left.join(',').toStdString();
        return {};
    }

    std::int64_t m_wall = kWallStart;
};

TEST_P(MonitorTest, StartPollsIntoTheSessionAndStopEndsIt)
{
    ASSERT_TRUE(Start());
    m_frame->StopPollTimer(); // the ticks below are counted: only they may poll
    m_app->m_settings.m_nEnAutoReadParam = 0; // polling off: starting turns it on
    m_frame->SetWallClock([this] { return m_wall; });
    EXPECT_FALSE(m_frame->Action(CmdStartMonitoring)->isEnabled()); // no instrument yet
    ASSERT_TRUE(Connect());
    m_prompts.Clear();
    EXPECT_TRUE(m_frame->Action(CmdStartMonitoring)->isEnabled());
    EXPECT_FALSE(m_frame->Action(CmdStopMonitoring)->isEnabled());

    // Cancelled: nothing starts.
    m_frame->OnCommand(CmdStartMonitoring);
    EXPECT_FALSE(m_frame->IsMonitoring());
    ASSERT_EQ(m_prompts.FileRequests().size(), 1u);
    const FileDialogRequest request = m_prompts.FileRequests().front();
    EXPECT_EQ(request.title, "Start Monitoring");
    EXPECT_EQ(request.proposedPath, m_app->m_strRecordFolder + "/Monitor-20261214-1000.WMon");
    EXPECT_EQ(request.defaultExtension, "WMon");
    EXPECT_EQ(request.filter, "Monitoring Session (*.WMon)");

    const QString path = SessionPath();
    ASSERT_TRUE(StartMonitoring(path));
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_EQ(m_app->m_settings.m_nEnAutoReadParam, 1);
    EXPECT_FALSE(m_frame->Action(CmdStartMonitoring)->isEnabled());
    EXPECT_TRUE(m_frame->Action(CmdStopMonitoring)->isEnabled());
    EXPECT_EQ(Pane(), "Monitoring: 0 readings");
    EXPECT_FALSE(m_frame->LiveTrendDock()->isHidden());
    EXPECT_TRUE(m_frame->Action(CmdViewLiveTrend)->isChecked());
    // The meter view's polling controls wait for the end of the session; its look stays.
    auto *autoRefresh = static_cast<QCheckBox *>(MeterControl(IdcAutoRefresh));
    EXPECT_TRUE(autoRefresh->isChecked());
    EXPECT_FALSE(autoRefresh->isEnabled());
    EXPECT_FALSE(MeterControl(IdcInterval)->isEnabled());
    EXPECT_TRUE(MeterControl(IdcRefresh)->isEnabled());

    // At 1 s the frame polls every tick; the session takes every other poll.
    const int before = m_sim->Exchanges();
    Tick(10);
    EXPECT_EQ(m_sim->Exchanges() - before, 10);
    EXPECT_EQ(Readings(), 5);
    EXPECT_EQ(Pane(), "Monitoring: 5 readings");
    // The five readings at the end of the ten minutes the live trend spans.
    EXPECT_EQ(m_frame->LiveTrendPanel()->Chart()->State().pointCount, 600);
    EXPECT_EQ(m_frame->LiveTrendPanel()->Chart()->State().gaps.size(), 595u);
    EXPECT_TRUE(m_frame->m_pMeterView->IsMeterDrawn());

    m_frame->OnCommand(CmdStopMonitoring);
    EXPECT_FALSE(m_frame->IsMonitoring());
    EXPECT_EQ(Pane(), QString());
    EXPECT_TRUE(autoRefresh->isEnabled());
    EXPECT_TRUE(MeterControl(IdcInterval)->isEnabled());
    EXPECT_TRUE(m_frame->Action(CmdStartMonitoring)->isEnabled());
    EXPECT_FALSE(m_frame->Action(CmdStopMonitoring)->isEnabled());
    Tick(4); // polling goes on, the session takes nothing more
    EXPECT_EQ(Readings(), 5);
    EXPECT_TRUE(Texts().isEmpty());

    MonitorFile file;
    ASSERT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
    EXPECT_EQ(file.CountReadings(), 5);
    EXPECT_EQ(file.Info().serialNumber, "SIM0504");
    EXPECT_EQ(file.Info().pollInterval, 1);
    EXPECT_EQ(file.Info().startMs, kWallStart);
    EXPECT_EQ(file.Info().endMs, kWallStart + 5000);
    EXPECT_FALSE(QFile::exists(path + "-wal")); // closed: the log folded back in
}

// The cable pulled mid-session (unplug=N) and plugged back by itself (replug=M): the session
// stays open, the polls in between are one gap with no reading made up, the plug reconnects and
// the readings go on; the live trend and the record view break the curve there.
TEST_P(MonitorTest, APulledCableIsAGapAndTheReplugResumesTheReadings)
{
    SimOptions sim = QuickSim();
    sim.unplugAfter = 40;
    sim.replugAfter = 8;
    ASSERT_TRUE(StartConnected(sim));
    const QString path = SessionPath("pulled.WMon");
    ASSERT_TRUE(StartMonitoring(path));
    int ticks = 0;
    for (; ticks < 200 && m_sim->CablePlugged(); ++ticks)
        Tick(1);
    ASSERT_FALSE(m_sim->CablePlugged()) << "the cable was never pulled";
    const std::int64_t before = Readings();
    EXPECT_GT(before, 0);
    // The polls fail until the simulator plugs the cable back: the gap opens.
    bool sawGap = false;
    for (int t = 0; t < 40 && !m_sim->CablePlugged(); ++t) {
        Tick(1);
        if (m_frame->Monitor()->InGap()) {
            sawGap = true;
            EXPECT_EQ(m_frame->m_bConnected, 1); // the connection, and the session, stay
            EXPECT_TRUE(m_frame->IsMonitoring());
            EXPECT_EQ(Readings(), before);
        }
    }
    ASSERT_TRUE(m_sim->CablePlugged()) << "the cable never came back";
    EXPECT_TRUE(sawGap);
    Tick(10);
    EXPECT_FALSE(m_frame->Monitor()->InGap());
    EXPECT_GT(Readings(), before);
    EXPECT_EQ(m_prompts.Messages(), (std::vector<RecordingPrompts::Shown>{{Icon::Information, kConnectedOk}}));
    EXPECT_EQ(Pane(), QStringLiteral("Monitoring: %1 readings").arg(Readings()));

    // One gap, right after the last reading before the pull.
    const LiveRecords &records = m_frame->Monitor()->Records();
    ASSERT_EQ(records.Gaps().size(), 1u);
    EXPECT_EQ(records.Gaps()[0].readingsBefore, before);
    // In the live trend: the places of the ten minutes before the first reading, then that gap.
    const TrendState &live = m_frame->LiveTrendPanel()->Chart()->State();
    const int places = live.pointCount - int(Readings()) - 1;
    ASSERT_GE(places, 0);
    std::vector<int> gaps(std::size_t(places), 0);
    for (int k = 0; k < places; ++k)
        gaps[std::size_t(k)] = k;
    gaps.push_back(places + int(before));
    EXPECT_EQ(live.gaps, gaps);

    const std::int64_t total = Readings();
    m_frame->OnCommand(CmdStopMonitoring);
    MonitorFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<MonitorEvent> events;
    ASSERT_TRUE(file.ReadEvents(events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "gap");
    EXPECT_EQ(events[0].fromReading, before);
    EXPECT_EQ(events[0].toReading, before + 1);

    // Opened in the record view: every reading and the gap between them, the curve broken there.
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    const CDataView *view = m_frame->m_pRecordView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Record[pulled]");
    EXPECT_EQ(view->ShownCount(), total + 1);
    EXPECT_EQ(view->RecordRows().CellText(int(before), 2), "no reading");
    EXPECT_EQ(view->RecordRows().CellText(int(before) + 1, 0), QString::number(before + 1));
    EXPECT_EQ(view->Chart()->State().gaps, std::vector<int>{int(before)});
    ASSERT_TRUE(view->Statistics());
    EXPECT_EQ(view->Statistics()->count, total);
}

// Whatever keeps the polls from happening is a gap: Disconnect (the session waits for Connect),
// a connect that finds no instrument.
TEST_P(MonitorTest, DisconnectAndAFailedConnectAreGapsTooAndStopStillEnds)
{
    ASSERT_TRUE(StartConnected());
    const QString path = SessionPath();
    ASSERT_TRUE(StartMonitoring(path));
    Tick(4);
    EXPECT_EQ(Readings(), 2);
    m_frame->OnCommand(CmdDisconnect);
    EXPECT_TRUE(m_frame->IsMonitoring());
    EXPECT_TRUE(m_frame->Monitor()->InGap());
    EXPECT_TRUE(m_frame->Action(CmdStopMonitoring)->isEnabled());
    EXPECT_FALSE(m_frame->Action(CmdStartMonitoring)->isEnabled());
    Tick(4); // not connected: no polls
    EXPECT_EQ(Readings(), 2);
    ASSERT_TRUE(Connect());
    Tick(2);
    EXPECT_EQ(Readings(), 3);
    EXPECT_FALSE(m_frame->Monitor()->InGap());

    // A bridge that says it arrived, and no instrument behind it: six attempts, then no
    // connection and so no polls.
    m_sim->PullCable();
    m_prompts.Clear();
    m_frame->OnDeviceChange(DeviceWatcher::Change::Arrival, SimDeviceWatcher::DevicePath().toUpper());
    EXPECT_EQ(Texts(), QStringList{"Not found a valid device!"});
    EXPECT_EQ(m_frame->m_bConnected, 0);
    EXPECT_TRUE(m_frame->Monitor()->InGap());
    EXPECT_EQ(m_frame->Monitor()->Records().Gaps().size(), 2u);

    m_frame->OnCommand(CmdStopMonitoring);
    EXPECT_FALSE(m_frame->IsMonitoring());
    MonitorFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<MonitorEvent> events;
    ASSERT_TRUE(file.ReadEvents(events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].toReading, 3);
    EXPECT_FALSE(events[1].toReading); // it lasted to the end
    EXPECT_EQ(file.Info().endMs, m_wall);
}

TEST_P(MonitorTest, ClosingTheProgramEndsTheSession)
{
    ASSERT_TRUE(StartConnected());
    const QString path = SessionPath();
    ASSERT_TRUE(StartMonitoring(path));
    Tick(6);
    m_prompts.QueueAnswer(false); // "Are you sure to exit?" Cancel: the session goes on
    m_frame->close();
    EXPECT_TRUE(m_frame->IsMonitoring());
    m_frame->close(); // OK
    EXPECT_FALSE(m_frame->IsMonitoring());
    EXPECT_EQ(m_prompts.Questions(), QStringList({"Are you sure to exit?", "Are you sure to exit?"}));
    MonitorFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Info().endMs, m_wall);
    EXPECT_EQ(file.CountReadings(), 3);
    EXPECT_FALSE(QFile::exists(path + "-wal"));

    // A frame that goes without a close (the program torn down) ends its session too.
    const QString second = SessionPath("second.WMon");
    m_frame->show();
    ASSERT_TRUE(StartMonitoring(second));
    Tick(2);
    m_app.reset();
    MonitorFile again;
    ASSERT_TRUE(again.Open(second));
    EXPECT_TRUE(again.Info().endMs);
    EXPECT_FALSE(QFile::exists(second + "-wal"));
}

TEST_P(MonitorTest, AFileThatCannotBeMadeOrAnInstrumentThatDoesNotAnswerStartsNothing)
{
    ASSERT_TRUE(StartConnected());
    // The programmed block for the session's meta cannot be read: no file is made.
    m_sim->PullCable();
    EXPECT_FALSE(StartMonitoring(SessionPath("silent.WMon")));
    EXPECT_EQ(Texts(), QStringList{"Communication failure,can not start monitoring!"});
    EXPECT_FALSE(QFile::exists(SessionPath("silent.WMon")));
    m_sim->PlugCable();
    Deliver();
    m_prompts.Clear();

    const QString folder = SessionPath("folder.WMon");
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(StartMonitoring(folder));
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_FALSE(texts[0].isEmpty());
    EXPECT_EQ(texts[1], "File:" + QDir::toNativeSeparators(folder) + "\nCan not be saved!");
    EXPECT_EQ(Pane(), QString());
    EXPECT_TRUE(m_frame->Action(CmdStartMonitoring)->isEnabled());
}

// The disk refuses a write (here the file size limit of the process, as a full disk would): the
// session ends with what was committed, and the user learns why. Windows has no file size
// limit of a process: there the full disk of StartOverAnEarlierSessionOnANearlyFullDisk is it.
#ifndef _WIN32
TEST_P(MonitorTest, AWriteThatFailsEndsTheSessionAndSaysWhy)
{
    ASSERT_TRUE(StartConnected());
    const QString path = SessionPath();
    ASSERT_TRUE(StartMonitoring(path));
    Tick(2);
    ASSERT_EQ(Readings(), 1);
    {
        FileSizeLimit limit(QFileInfo(path + "-wal").size() + 8 * 1024);
        for (int t = 0; t < 400 && m_frame->IsMonitoring(); ++t)
            Tick(1);
    }
    ASSERT_FALSE(m_frame->IsMonitoring());
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_FALSE(texts[0].isEmpty()); // SQLite's words for it
    EXPECT_EQ(texts[1], "File:" + QDir::toNativeSeparators(path) + "\nMonitoring stopped: the session can not be written!");
    EXPECT_EQ(Pane(), QString());
    EXPECT_TRUE(m_frame->Action(CmdStartMonitoring)->isEnabled());
    EXPECT_FALSE(m_frame->Action(CmdStopMonitoring)->isEnabled());
    EXPECT_TRUE(MeterControl(IdcAutoRefresh)->isEnabled());
    EXPECT_EQ(m_frame->LiveTrendPanel()->StateText(), QStringLiteral("Session site.WMon ended: %1 readings").arg(Readings()));
    const std::int64_t kept = Readings();
    Tick(4);
    EXPECT_EQ(Readings(), kept);
    m_frame->OnCommand(CmdStopMonitoring); // nothing more to end
    EXPECT_EQ(Texts().size(), 2);

    // What was committed is in the file, the reading that failed is not.
    MonitorFile file;
    ASSERT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
    EXPECT_EQ(file.CountReadings(), kept);
}
#endif

// The events setting ("polls that make an event") as the settings keep it reaches the session
// the desktop program starts, and so does a change made in the Live Trend dock.
TEST_P(MonitorTest, TheEventsSettingReachesTheSession)
{
    {
        QSettings seed(SettingsPath(), QSettings::IniFormat);
        seed.setValue("MONITOR/EventPolls", 3);
    }
    ASSERT_TRUE(StartConnected());
    EXPECT_EQ(m_frame->LiveTrendPanel()->EventPolls(), 3);
    struct Run {
        const char *name;
        int polls; // set in the dock before the start, 0: as the settings had it
        int expected;
    };
    for (const Run run : {Run{"stored.WMon", 0, 3}, Run{"changed.WMon", 5, 5}}) {
        SCOPED_TRACE(run.name);
        if (run.polls != 0)
            m_frame->LiveTrendPanel()->EventPollsBox()->setValue(run.polls);
        EXPECT_EQ(m_app->m_settings.m_nEventPolls, run.expected);
        const QString path = SessionPath(run.name);
        ASSERT_TRUE(StartMonitoring(path));
        EXPECT_EQ(m_frame->Monitor()->Events().MinPolls(), run.expected);
        EXPECT_FALSE(m_frame->LiveTrendPanel()->EventPollsBox()->isEnabled());
        Tick(2);
        m_frame->OnCommand(CmdStopMonitoring);
        MonitorFile file;
        ASSERT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
        EXPECT_EQ(file.Info().minPolls, run.expected);
    }
}

// Start Monitoring over a file the save dialog asked about: an earlier session cut short (its
// last readings in its log) is replaced whole, nothing of it played into the new one or left.
TEST_P(MonitorTest, StartOverAnExistingSessionReplacesItWhole)
{
    ASSERT_TRUE(StartConnected());
    const QString path = SessionPath();
    {
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = kWallStart - 86'400'000;
        start.pollInterval = 5;
        QString why;
        auto earlier = MonitorSession::Create(SessionPath("earlier.WMon"), start, {}, &why);
        ASSERT_TRUE(earlier) << why.toStdString();
        MonitorReading r;
        for (int i = 0; i < 6; ++i) {
            r.pcMs = start.startMs + i * 5000;
            ASSERT_TRUE(earlier->Append(r));
        }
        for (const char *suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(SessionPath("earlier.WMon") + suffix, path + suffix));
    }
    ASSERT_TRUE(StartMonitoring(path));
    EXPECT_TRUE(Texts().isEmpty());
    Tick(2);
    m_frame->OnCommand(CmdStopMonitoring);
    MonitorFile file;
    ASSERT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
    EXPECT_EQ(file.Info().startMs, kWallStart);
    EXPECT_EQ(file.Info().pollInterval, 1);
    EXPECT_EQ(file.CountReadings(), 1);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    EXPECT_FALSE(QFile::exists(path + "-shm"));
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.WMon*"}, QDir::Files | QDir::Hidden),
              QStringList({"earlier.WMon", "site.WMon"}));
}

// Start Monitoring over an earlier session on a small disk with `kib` KiB left, at fill levels
// from nothing free to room to spare: either the new session runs, whole, and the earlier one is
// gone, or nothing starts, the user learns the disk is full, and the folder is as it was.
TEST_P(MonitorTest, StartOverAnEarlierSessionOnANearlyFullDisk)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    // The program's threads (the link's writer and closer) do not survive a plain fork: each
    // child starts the program anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const off_t kib : {0, 16, 40, 48, 52, 56, 64, 74, 96}) {
        SCOPED_TRACE(std::to_string(kib) + " KiB free");
        EXPECT_EXIT(
            {
                const std::string wrong = StartOnANearlyFullDisk(kib * 1024);
                std::fprintf(stderr, "%s", wrong.c_str());
                _exit(wrong.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), ""); // the program writes lines of its own there
    }
}

INSTANTIATE_TEST_SUITE_P(Bridges, MonitorTest, kBothSimKinds, SimKindName);

// Sessions open like record files: by their contents, whatever their names; the ones this
// program cannot read say why.
class SessionFileTest : public AppFixture
{
protected:
    // A closed session of three readings and a gap.
    QString MakeSession(const char *name)
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = kWallStart;
        QString why;
        auto session = MonitorSession::Create(path, start, {}, &why);
        EXPECT_TRUE(session) << why.toStdString();
        MonitorReading r;
        for (int i = 0; i < 4; ++i) {
            r.pcMs = kWallStart + i * 1000;
            r.level = std::uint16_t(600 + i);
            if (i == 2)
                EXPECT_TRUE(session->MarkGap(r.pcMs));
            else
                EXPECT_TRUE(session->Append(r));
        }
        EXPECT_TRUE(session->Close(kWallStart + 4000));
        return path;
    }
};

TEST_F(SessionFileTest, OpenDropRecentAndCommandLineTakeASession)
{
    const QString path = MakeSession("street.WMon");
    ASSERT_TRUE(Start(QuickSim(), {path}));
    ASSERT_NE(m_frame->m_pRecordView, nullptr);
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record[street]");
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), 4);
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList{path});

    // File > Open offers every kind.
    const QString upper = m_dir.filePath("UPPER.WMON");
    ASSERT_TRUE(QFile::copy(path, upper));
    m_prompts.QueueFile(upper);
    m_frame->OnCommand(CmdFileOpen);
    EXPECT_EQ(m_prompts.FileRequests().back().filter,
              "Record Files (*.WRec *.WMon *.WSur);;Record File (*.WRec);;Monitoring Session (*.WMon);;Survey (*.WSur)");
    EXPECT_EQ(m_frame->m_strRecordFile, upper);

    // Dropped, in any case of the suffix.
    const QString dropped = m_dir.filePath("dropped.wmon");
    ASSERT_TRUE(QFile::copy(path, dropped));
    m_frame->OnDropFiles({dropped});
    EXPECT_EQ(m_frame->m_strRecordFile, dropped);
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record[dropped]");

    // The recent-file list.
    m_frame->OnCommand(CmdRecentFileFirst + 2); // the command line's, oldest of three
    EXPECT_EQ(m_frame->m_strRecordFile, path);
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_EQ(m_frame->m_recordSet.gaps, std::vector<int>{2});
}

TEST_F(SessionFileTest, ContentsDecideAndBadSessionsSayWhy)
{
    ASSERT_TRUE(Start());
    const QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    const QString session = MakeSession("real.WMon");

    // A recording named .WMon is a recording; a session named .WRec a session.
    const QString recording = m_dir.filePath("recording.WMon");
    ASSERT_TRUE(QFile::copy(sample, recording));
    ASSERT_TRUE(m_frame->LoadRecordFile(recording));
    EXPECT_FALSE(m_frame->m_recordSet.IsSession());
    const QString renamed = m_dir.filePath("renamed.WRec");
    ASSERT_TRUE(QFile::copy(session, renamed));
    ASSERT_TRUE(m_frame->LoadRecordFile(renamed));
    EXPECT_TRUE(m_frame->m_recordSet.IsSession());
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), 4);

    // A session of a newer program, and garbage: refused, the loaded records kept.
    const QString newer = m_dir.filePath("newer.WMon");
    ASSERT_TRUE(QFile::copy(session, newer));
    {
        SqliteDatabase db;
        ASSERT_EQ(db.Open(newer, SqliteDatabase::Mode::ReadWrite), SQLITE_OK);
        ASSERT_EQ(db.Exec("UPDATE meta SET value = 2 WHERE key = 'schema_version'"), SQLITE_OK);
    }
    const QString garbage = m_dir.filePath("garbage.WMon");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4000, 'x'));
    }
    EXPECT_FALSE(m_frame->LoadRecordFile(newer));
    EXPECT_FALSE(m_frame->LoadRecordFile(garbage));
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "File:" + QDir::toNativeSeparators(newer) + "\nCan not be opened!\nThe session was written by a newer version of the "
                                          "program (session format 2; this version reads up to 1).");
    EXPECT_TRUE(texts[1].startsWith("File:" + QDir::toNativeSeparators(garbage) + "\nCan not be opened!")) << texts[1].toStdString();
    EXPECT_EQ(m_frame->m_strRecordFile, renamed);
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), 4);
}

} // namespace
