

// A desktop session recorded into a cable trace and played again from it: connect, the live
// values polled on the test's own ticks, Data Download and a poll after it. The replay shows the
// user the same messages, writes the same exchanges byte for byte and saves the same record
// file but its download time (bytes 4-7), over both simulated bridges, clean and on a faulty
// line. The frame's poll timer is stopped, so the ticks alone decide when the program polls.

#include "BridgeFactory.h"
#include "DownloadFixture.h"
#include "SimKinds.h"
#include "TraceReader.h"
#include "TraceRecorder.h"

#include <QFile>
#include <algorithm>
#include <tuple>

namespace {

using Icon = UserPrompts::Icon;

struct LineRow {
    const char *name;
    const char *faults; // the live simulator's options
    bool saved;         // the download ran to its end and was saved
};

// A bridge-level exchange as the trace holds it.
struct Written {
    TraceKind kind;
    bool ok;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Written &) const = default;
};

std::vector<Written> ExchangesOf(const QString &trace)
{
    std::vector<Written> seen;
    TraceReader reader;
    QString error;
    EXPECT_TRUE(reader.Read(
        trace,
        [&seen](const TraceEvent &e, int, QString *) {
            if (e.kind == TraceKind::Write || e.kind == TraceKind::Read)
                seen.push_back({e.kind, e.ok, e.bytes});
            return true;
        },
        &error))
        << error.toStdString();
    return seen;
}

class DownloadReplayTest : public DownloadFixture, public ::testing::WithParamInterface<std::tuple<SimKind, LineRow>>
{
protected:
    static constexpr int kRecords = 60;

    struct Session {
        std::vector<RecordingPrompts::Shown> messages;
        QStringList texts;
        QByteArray file;
    };

    SimKind Kind() const { return std::get<0>(GetParam()); }
    const LineRow &Row() const { return std::get<1>(GetParam()); }

    // One session on `bridge`, recorded into `trace`, the records saved as `file`. The program
    // starts afresh each time: its settings of an earlier session are removed first.
    Session Run(std::unique_ptr<Bridge> bridge, const QString &trace, const QString &file)
    {
        Session session;
        QFile::remove(SettingsPath());
        m_now = 1'000'000;
        if (!StartOn(std::move(bridge))) {
            ADD_FAILURE() << "the program did not start";
            return session;
        }
        m_frame->StopPollTimer();
        m_frame->SetDownloadPacing(m_gate.Wait());
        QString error;
        EXPECT_TRUE(m_app->Tracing()->StartTrace(trace, TraceRecorder::kDefaultLimitBytes, &error))
            << error.toStdString();
        Connect();
        const auto tick = [this] {
            m_now += 1000;
            m_frame->OnTimer(CMainFrame::kPollTimer);
        };
        for (int i = 0; i < 3; ++i)
            tick();
        m_prompts.QueueFile(file);
        m_frame->OnCommand(CmdDataDownload);
        // The download starts on the frame's download timer (or fails to, on a poor line) and
        // ends on the worker's thread.
        EXPECT_TRUE(RunUntil([this] { return m_frame->m_bDownloadRequested == 0 && !Busy(); }));
        tick();
        EXPECT_TRUE(m_app->Tracing()->StopTrace(&error)) << error.toStdString();
        session.messages = m_prompts.Messages();
        session.texts = m_prompts.Texts();
        session.file = FileBytes(file);
        m_app.reset();
        m_prompts.Clear();
        return session;
    }
};

} // namespace

TEST_P(DownloadReplayTest, TheReplayShowsSavesAndSaysWhatTheLiveSessionDid)
{
    SimOptions options = QuickSim(kRecords);
    QString error;
    ASSERT_TRUE(ParseSimOptions(QLatin1String(Row().faults), options, &error)) << error.toStdString();
    const QString liveTrace = m_dir.filePath(QStringLiteral("live.trace"));
    const QString replayTrace = m_dir.filePath(QStringLiteral("replay.trace"));
    const Session live = Run(CreateSimulatedBridge(Kind(), options), liveTrace, RecordPath("live.WRec"));

    SimOptions replayOptions;
    replayOptions.replayFile = liveTrace;
    replayOptions.replaySpeed = 0;
    std::unique_ptr<Bridge> replayBridge = CreateReplayBridge(Kind(), replayOptions, &error);
    ASSERT_NE(replayBridge, nullptr) << error.toStdString();
    const Session replay = Run(std::move(replayBridge), replayTrace, RecordPath("replay.WRec"));

    EXPECT_EQ(replay.messages, live.messages);
    EXPECT_EQ(replay.texts, live.texts);
    const std::vector<Written> exchanges = ExchangesOf(liveTrace);
    EXPECT_EQ(ExchangesOf(replayTrace), exchanges);
    ASSERT_EQ(replay.file.size(), live.file.size());
    EXPECT_EQ(replay.file.left(4), live.file.left(4));
    EXPECT_EQ(replay.file.mid(8), live.file.mid(8));

    ASSERT_TRUE(live.texts.contains(kAskDownload)) << live.texts.join('|').toStdString();
    if (Row().saved) {
        EXPECT_EQ(live.file.size(), 88 + 2 * kRecords);
        EXPECT_FALSE(live.texts.contains(kDownloadError));
    } else {
        EXPECT_TRUE(live.file.isEmpty());
        EXPECT_EQ(live.messages.back(), (RecordingPrompts::Shown{Icon::Warning, kDownloadError}));
    }
    // The faulty line showed in the trace: some request was answered with nothing or less.
    const bool faulted = std::any_of(exchanges.begin(), exchanges.end(), [](const Written &w) {
        return w.kind == TraceKind::Read && !w.ok;
    });
    EXPECT_EQ(faulted, std::string(Row().faults) != "");
}

INSTANTIATE_TEST_SUITE_P(Lines, DownloadReplayTest,
                         ::testing::Combine(kBothSimKinds,
                                            ::testing::Values(LineRow{"clean", "", true},
                                                              LineRow{"drops", "drop=0.15,seed=3", true},
                                                              LineRow{"dead", "drop=1,clean=16", false})),
                         [](const auto &row) {
                             return SimKindName({std::get<0>(row.param), row.index}) + "_" + std::get<1>(row.param).name;
                         });
