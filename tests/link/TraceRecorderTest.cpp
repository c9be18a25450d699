// Recording a cable trace: it grows in a hidden temporary beside its target, an event a write,
// is put in place at its end, ends at its size limit with a line that says so, and the bridge
// decorator records every call with what it passed and returned.

#include "SafeFileWriter.h"
#include "ScriptedBridge.h"
#include "TraceReader.h"
#include "TraceRecorder.h"
#include "TracingBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

// Pass a reader to look at the header, Ended or the end reason afterwards; without one a local
// reader is used and dropped. A failed read is reported with EXPECT, since ASSERT cannot be used
// in a function that returns a value, and the events read up to then are returned. The end line is
// among the events.
std::vector<TraceEvent> ReadEvents(const QString &path, TraceReader *reader = nullptr)
{
    std::vector<TraceEvent> events;
    TraceReader local;
    TraceReader &r = reader ? *reader : local;
    QString error;
    EXPECT_TRUE(r.Read(path, [&events](const TraceEvent &e, int, QString *) {
        events.push_back(e);
        return true;
    }, &error)) << error.toStdString();
    return events;
}

// The handle is the only thing that tells one of these events from another, so the tests check it
// to see which event came back.
TraceEvent Close(int handle)
{
    TraceEvent e;
    e.kind = TraceKind::Close;
    e.handle = handle;
    return e;
}

} // namespace

TEST(TraceRecorderTest, GrowsInAHiddenTemporaryAndIsPutInPlaceAtTheEnd)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("cable.trace"));
    TraceRecorder recorder(target);
    QString error;
    ASSERT_TRUE(recorder.Start(QStringLiteral("sim:seed=7"), &error)) << error.toStdString();
    recorder.Record(Close(4));

    // Each event is in the file as soon as it is recorded: a crash now leaves a readable trace.
    const QString temporary = recorder.TemporaryPath();
    // The temporary lies in the target's own folder, so putting it in place is a rename within one
    // file system and needs no copy.
    EXPECT_EQ(QFileInfo(temporary).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_TRUE(QFileInfo(temporary).fileName().startsWith(QLatin1Char('.')));
    EXPECT_FALSE(QFileInfo::exists(target));
    TraceReader cut;
    const std::vector<TraceEvent> sofar = ReadEvents(temporary, &cut);
    ASSERT_EQ(sofar.size(), 1u);
    EXPECT_EQ(sofar[0].handle, 4);
    // The end line is written by Finish, so a trace read while it still grows has none.
    EXPECT_FALSE(cut.Ended());
    EXPECT_EQ(cut.Header().bridge, QStringLiteral("sim:seed=7"));
    EXPECT_TRUE(cut.Header().program.contains(QLatin1Char(' ')));
    EXPECT_FALSE(cut.Header().platform.isEmpty());
    EXPECT_FALSE(cut.Header().started.isEmpty());
    EXPECT_TRUE(cut.Header().holds.contains(QLatin1String("serial number")));

    ASSERT_TRUE(recorder.Finish(&error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temporary));
    TraceReader whole;
    // Two events: the close recorded above and the end line that Finish added.
    EXPECT_EQ(ReadEvents(target, &whole).size(), 2u);
    EXPECT_TRUE(whole.Ended());
    EXPECT_EQ(whole.EndReason(), QStringLiteral("stopped"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // nothing left beside it
}

TEST(TraceRecorderTest, EndsAtItsSizeLimitWithALineThatSaysSo)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("cable.trace"));
    TraceRecorder recorder(target, TraceRecorder::kMinLimitBytes);
    ASSERT_TRUE(recorder.Start(QString(), nullptr));
    // Even the shortest close line takes over 20 bytes, so 1000 of them need more than 20,000 and
    // run well past the limit of 4096. The later ones must be dropped without an error.
    for (int i = 0; i < 1000; ++i)
        recorder.Record(Close(i));
    EXPECT_TRUE(recorder.Full());
    ASSERT_TRUE(recorder.Finish(nullptr));
    // The limit covers the whole file, header and end line included, so the recorder has to stop
    // taking events while there is still room for the end line.
    EXPECT_LE(QFileInfo(target).size(), TraceRecorder::kMinLimitBytes);
    TraceReader reader;
    const std::vector<TraceEvent> events = ReadEvents(target, &reader);
    EXPECT_TRUE(reader.Ended());
    EXPECT_EQ(reader.EndReason(), QStringLiteral("size-limit-4096-bytes"));
    EXPECT_EQ(reader.Header().bridge, QStringLiteral("ch9326"));
    EXPECT_GT(events.size(), 20u);
}

// A trace that cannot be put in place (at the program's end nobody is asked) keeps its
// temporary, readable as after a crash, and the reason names it; the target stays as it was.
TEST(TraceRecorderTest, ATraceThatCannotBePutInPlaceKeepsItsTemporary)
{
    struct Row {
        const char *what;
        // Asked at each step of writing: 0 lets the step go on, another value makes it fail with
        // that errno.
        SafeFileWriter::FaultHook hook;
        std::size_t events; // read back from what is kept
    };
    // Static, so that the lambda in the table can count without capturing it. It is set to 0 for
    // each row.
    static std::atomic<int> writes{0};
    // Where the rename or the sync fails, all is written already: two closes and the end line, so
    // 3 events. With the full disk the first write passes and the second fails, so only the first
    // close is kept.
    const Row rows[] = {
        {"the rename fails", [](FileWriteStep step) { return step == FileWriteStep::Rename ? EACCES : 0; }, 3},
        {"the sync fails", [](FileWriteStep step) { return step == FileWriteStep::Sync ? EIO : 0; }, 3},
        {"the disk fills after the first event",
         [](FileWriteStep step) { return step == FileWriteStep::Write && ++writes > 1 ? ENOSPC : 0; }, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        writes = 0;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("cable.trace"));
        ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly)); // an older file, kept
        TraceRecorder recorder(target);
        ASSERT_TRUE(recorder.Start(QString(), nullptr));
        // Set after Start, so the header's writes are not counted and the first write the hook
        // sees is the first close.
        SafeFileWriter::SetFaultHookForTesting(row.hook);
        recorder.Record(Close(1));
        recorder.Record(Close(2));
        QString error;
        // EXPECT and not ASSERT: leaving the test here would skip the reset of the hook, which is
        // shared by all writers, and spoil the tests that follow.
        EXPECT_FALSE(recorder.Finish(&error));
        SafeFileWriter::SetFaultHookForTesting(nullptr);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // The older target, still empty, and the temporary that was kept. Hidden files must be
        // listed, as the temporary's name begins with a dot.
        ASSERT_EQ(left.size(), 2) << left.join(QLatin1Char(' ')).toStdString();
        const QString kept = dir.filePath(left.filter(QStringLiteral(".part")).value(0));
        EXPECT_TRUE(error.contains(QStringLiteral("what was recorded is kept in ") + kept)) << error.toStdString();
        EXPECT_EQ(QFileInfo(target).size(), 0);
        EXPECT_EQ(ReadEvents(kept).size(), row.events);
    }
}

TEST(TraceRecorderTest, ATargetTheWritingRuleRefusesIsNotStarted)
{
    QTemporaryDir dir;
    // The refusal has to come from Start, before anything is recorded, and not from Finish when
    // the session is over.
    TraceRecorder recorder(dir.path()); // a folder
    QString error;
    EXPECT_FALSE(recorder.Start(QString(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("Not a regular file"))) << error.toStdString();
}

TEST(TracingBridgeTest, RecordsEveryCallWithItsResultAndPassesItOn)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("cable.trace"));
    auto scripted = std::make_unique<ScriptedBridge>();
    // The bridge takes over ownership below; this reference stays good for as long as the bridge
    // lives, and the test uses it to script results and to read the log.
    ScriptedBridge &inner = *scripted;
    inner.replies = {Bytes{0x5A, 0x00, 0x01}, std::nullopt};
    TracingBridge bridge(std::move(scripted), QStringLiteral("sim"));

    // Before a trace: straight through.
    const BridgeHandle first = bridge.OpenDevice(0x1A86, 0xE010);
    EXPECT_EQ(first, 7);
    ASSERT_TRUE(bridge.StartTrace(target, TraceRecorder::kDefaultLimitBytes, nullptr));
    EXPECT_TRUE(bridge.Tracing());
    EXPECT_EQ(bridge.TracePath(), target);

    EXPECT_TRUE(bridge.SetRate(7, 13, 4, 1, 4, 16));
    EXPECT_TRUE(bridge.SetTimeOut(7, 400, 300));
    const std::uint8_t request[] = {0xA5, 0x00, 0xA5};
    // One result per write, in order, so the first write fails and the second succeeds. Both must
    // be in the trace, each with its own ok.
    inner.writeResults = {false, true};
    EXPECT_FALSE(bridge.WriteData(7, request, 3, nullptr));
    EXPECT_TRUE(bridge.WriteData(7, request, 3, nullptr));
    std::uint8_t buffer[100];
    // Goes in as the size of the buffer and comes back as the number of bytes received, here 3. It
    // is set to 100 again before the second read, which would otherwise offer a buffer of 3 bytes.
    int length = 100;
    EXPECT_TRUE(bridge.ReadData(7, buffer, &length, 11, nullptr));
    EXPECT_EQ(length, 3);
    length = 100;
    EXPECT_FALSE(bridge.ReadData(7, buffer, &length, 11, nullptr));
    bridge.CloseDevice(7);
    ASSERT_TRUE(bridge.StopTrace(nullptr));
    EXPECT_FALSE(bridge.Tracing());
    bridge.CloseDevice(7); // after the trace: not in it

    const std::vector<TraceEvent> e = ReadEvents(target);
    // The rate, the time-out, two writes, two reads, one close and the end line. The open came
    // before the trace and the second close after it, so neither is there.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].kind, TraceKind::Rate);
    EXPECT_EQ(e[0].rate, (std::array<int, 5>{13, 4, 1, 4, 16}));
    EXPECT_EQ(e[1].kind, TraceKind::TimeOut);
    EXPECT_EQ(e[1].readMs, 300);
    EXPECT_EQ(e[2].kind, TraceKind::Write);
    EXPECT_FALSE(e[2].ok);
    EXPECT_EQ(e[3].bytes, (Bytes{0xA5, 0x00, 0xA5}));
    EXPECT_TRUE(e[3].ok);
    EXPECT_EQ(e[4].kind, TraceKind::Read);
    EXPECT_EQ(e[4].expected, 11);
    EXPECT_EQ(e[4].bufferSize, 100);
    // Three bytes where 11 were expected are recorded as they came: the decorator does not judge a
    // reply.
    EXPECT_EQ(e[4].bytes, (Bytes{0x5A, 0x00, 0x01}));
    EXPECT_FALSE(e[5].ok);
    EXPECT_TRUE(e[5].bytes.empty());
    EXPECT_EQ(e[6].kind, TraceKind::Close);
    EXPECT_EQ(e[7].kind, TraceKind::End);
    // Both closes reached the inner bridge, so calls are still passed on once the trace has
    // stopped.
    EXPECT_EQ(inner.Lines("Close").size(), 2u);
}
