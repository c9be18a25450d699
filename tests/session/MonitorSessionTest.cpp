// The session writer: what a session file holds after each call, as the reader and SQLite see
// it; the synced commit a minute; what it refuses to make; a file a killed writer leaves; a
// write the disk refuses.
#include "MonitorFile.h"
#include "MonitorSchema.h"
#include "MonitorSession.h"
#include "RecordSet.h"
#include "SafeFileWriter.h"
#include "SessionTestSupport.h"
#include "IdlePipe.h"
#include "SmallDisk.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

class MonitorSessionTest : public ::testing::Test
{
protected:
    QString Path(const char *name = "site.WMon") const { return dir.filePath(QLatin1String(name)); }

    std::unique_ptr<MonitorSession> Create(const MonitorStart &start = SessionStart(),
                                           const MonitorCreateOptions &options = {})
    {
        QString why;
        auto session = MonitorSession::Create(Path(), start, options, &why);
        EXPECT_TRUE(session) << why.toStdString();
        return session;
    }

    std::vector<MonitorEvent> Events()
    {
        MonitorFile file;
        EXPECT_TRUE(file.Open(Path())) << file.ErrorText().toStdString();
        std::vector<MonitorEvent> events;
        EXPECT_TRUE(file.ReadEvents(events));
        return events;
    }

    QStringList FolderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(MonitorSessionTest, ReadingsAndGapsComeBackInOrderWithTheSessionsMeta)
{
    const MonitorStart start = SessionStart(2);
    auto session = Create(start);
    ASSERT_TRUE(session);
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(session->Append(SessionReading(i)));
    ASSERT_TRUE(session->MarkGap(SessionReading(6).pcMs));
    ASSERT_TRUE(session->MarkGap(SessionReading(7).pcMs)); // the same gap
    for (int i = 8; i <= 10; ++i)
        ASSERT_TRUE(session->Append(SessionReading(i)));
    ASSERT_TRUE(session->MarkGap(SessionReading(11).pcMs));
    const std::int64_t endMs = SessionReading(12).pcMs;
    ASSERT_TRUE(session->Close(endMs));
    EXPECT_EQ(FolderEntries(), QStringList{"site.WMon"}); // the log folded back in

    MonitorFile file;
    ASSERT_TRUE(file.Open(Path())) << file.ErrorText().toStdString();
    const MonitorInfo &info = file.Info();
    EXPECT_EQ(info.schemaVersion, MonitorSchema::kVersion);
    EXPECT_EQ(info.programVersion, ProgramVersion());
    EXPECT_EQ(info.serialNumber, "SN-0042");
    EXPECT_EQ(info.testName, "Site A");
    EXPECT_EQ(std::memcmp(&info.params, &start.params, sizeof start.params), 0);
    EXPECT_EQ(info.startMs, kSessionStartMs);
    EXPECT_EQ(info.pollInterval, 2);
    EXPECT_EQ(info.endMs, endMs);
    EXPECT_EQ(file.CountReadings(), 8);

    RecordSet set;
    ASSERT_TRUE(file.ReadRecords(set));
    EXPECT_TRUE(set.IsSession());
    EXPECT_EQ(set.deviceType, 10);
    EXPECT_EQ(set.pollInterval, 2);
    EXPECT_EQ(set.DownloadTime(), std::uint32_t(kSessionStartMs / 1000));
    EXPECT_EQ(std::memcmp(set.header.data() + RecordLayout::kParamOffset, &start.params, sizeof start.params), 0);
    // Readings 1-5, the gap, 8-10, the gap still going on when the session ended.
    const std::vector<int> at = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    ASSERT_EQ(set.RecordCount(), int(at.size()));
    EXPECT_EQ(set.gaps, std::vector<int>({5, 9}));
    for (std::size_t k = 0; k < at.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(set.times.At(int(k)), SessionReading(at[k]).pcMs / 1000);
        // A gap holds its neighbour's level, never one of its own.
        const int levelOf = set.IsGap(int(k)) ? at[k - 1] : at[k];
        EXPECT_FLOAT_EQ(set.readings[k].Level(), SessionReading(levelOf).level / 10.0f);
    }

    std::vector<MonitorEvent> events;
    ASSERT_TRUE(file.ReadEvents(events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "gap");
    EXPECT_EQ(events[0].startMs, SessionReading(6).pcMs);
    EXPECT_EQ(events[0].endMs, SessionReading(8).pcMs);
    EXPECT_EQ(events[0].fromReading, 5);
    EXPECT_EQ(events[0].toReading, 6); // ids count readings only
    EXPECT_EQ(events[1].kind, "gap");
    EXPECT_EQ(events[1].endMs, endMs);
    EXPECT_EQ(events[1].fromReading, 8);
    EXPECT_FALSE(events[1].toReading);
}

TEST_F(MonitorSessionTest, RawColumnsHoldWhatTheInstrumentSaid)
{
    auto session = Create();
    ASSERT_TRUE(session);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(session->Append(SessionReading(i)));
    ASSERT_TRUE(session->Close(SessionReading(5).pcMs));

    SqliteDatabase db;
    ASSERT_EQ(db.Open(Path(), SqliteDatabase::Mode::ReadOnly), 0);
    EXPECT_EQ(db.PragmaInt("PRAGMA application_id"), MonitorSchema::kApplicationId);
    EXPECT_EQ(db.PragmaText("PRAGMA journal_mode"), "wal");
    SqliteStatement rows = db.Prepare("SELECT id, pc_ms, device_time, level, weighting, speed, low_limit, high_limit"
                                      " FROM readings ORDER BY id");
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(rows.Step(), SqliteStatement::StepResult::Row);
        const MonitorReading r = SessionReading(i);
        EXPECT_EQ(rows.Int(0), i);
        EXPECT_EQ(rows.Int(1), r.pcMs);
        EXPECT_EQ(rows.Int(2), r.deviceTime);
        EXPECT_EQ(rows.Int(3), r.level);
        EXPECT_EQ(rows.Int(4), r.weighting);
        EXPECT_EQ(rows.Int(5), r.speed);
        EXPECT_EQ(rows.Int(6), r.lowLimit);
        EXPECT_EQ(rows.Int(7), r.highLimit);
    }
    EXPECT_EQ(rows.Step(), SqliteStatement::StepResult::Done);
}

TEST_F(MonitorSessionTest, AStretchAboveTheLimitIsKeptAsItGrows)
{
    auto session = Create(SessionStart(1, 2));
    ASSERT_TRUE(session);
    const auto reading = [](int i, std::uint16_t level) {
        MonitorReading r = SessionReading(i);
        r.level = level;
        return r;
    };
    ASSERT_TRUE(session->Append(reading(1, 700)));
    ASSERT_TRUE(session->Append(reading(2, 900)));
    EXPECT_TRUE(Events().empty()); // one poll above: not yet an event
    ASSERT_TRUE(session->Append(reading(3, 950)));
    std::vector<MonitorEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "high");
    EXPECT_EQ(events[0].startMs, reading(2, 0).pcMs);
    EXPECT_EQ(events[0].endMs, reading(3, 0).pcMs + 1000);
    EXPECT_EQ(events[0].fromReading, 2);
    EXPECT_EQ(events[0].toReading, 3);
    EXPECT_EQ(events[0].lmax, 950);
    ASSERT_TRUE(session->Append(reading(4, 920)));
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].toReading, 4);
    EXPECT_EQ(events[0].endMs, reading(4, 0).pcMs + 1000);
    EXPECT_EQ(events[0].lmax, 950);
    // A gap ends it; the next stretch is an event of its own.
    ASSERT_TRUE(session->MarkGap(reading(5, 0).pcMs));
    ASSERT_TRUE(session->Append(reading(6, 900)));
    ASSERT_TRUE(session->Append(reading(7, 910)));
    ASSERT_TRUE(session->Close(reading(8, 0).pcMs));
    events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].toReading, 4);
    EXPECT_EQ(events[1].kind, "gap");
    EXPECT_EQ(events[2].kind, "high");
    EXPECT_EQ(events[2].fromReading, 5);
    EXPECT_EQ(events[2].toReading, 6);
    EXPECT_EQ(events[2].lmax, 910);
}

// At most a minute of the readings' own time between commits that sync the log; the first and
// the last always do, and so does one after the clock went back.
TEST_F(MonitorSessionTest, OneCommitAMinuteSyncsTheLog)
{
    auto session = Create();
    ASSERT_TRUE(session);
    struct Step {
        std::int64_t atMs;
        int synced; // synced commits after it
    };
    const Step steps[] = {{0, 1},      {30'000, 1},  {59'999, 1}, {60'000, 2},
                          {61'000, 2}, {130'000, 3}, {100'000, 4}, {100'500, 4}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.atMs);
        MonitorReading r = SessionReading(1);
        r.pcMs = kSessionStartMs + step.atMs;
        ASSERT_TRUE(session->Append(r));
        EXPECT_EQ(session->SyncedCommits(), step.synced);
    }
    ASSERT_TRUE(session->MarkGap(kSessionStartMs + 160'500)); // 60.5 s on
    EXPECT_EQ(session->SyncedCommits(), 5);
    ASSERT_TRUE(session->Close(kSessionStartMs + 161'000));
    EXPECT_EQ(session->SyncedCommits(), 6);
}

// What Create refuses, each time leaving the folder as it was.
TEST_F(MonitorSessionTest, RefusedTargetsAreLeftAlone)
{
    const QString existing = Path("kept.WMon");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone's data");
    }
    const QString readOnly = Path("locked.WMon");
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("locked");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const IdlePipe pipe(Path("pipe.WMon"), 0600);
    ASSERT_TRUE(pipe.Made());
    const QString fifo = pipe.Path();
    const QString folder = Path("folder.WMon");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString input = Path("input.WRec");
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("input");
    }
    const QStringList before = FolderEntries();

    struct Row {
        const char *name;
        QString path;
        int interval;
        bool replace;
        QString reason;
    };
    const Row rows[] = {
        {"an existing file not chosen", existing, 1, false, "The file exists"},
        {"a FIFO", fifo, 1, true, "Not a regular file"},
        {"a folder", folder, 1, true, "Not a regular file"},
        {"a read-only file", readOnly, 1, true, "The file is read-only"},
        {"the input", input, 1, true, "It is the file the data come from"},
        {"an interval of 0 s", Path("new.WMon"), 0, false, "The polling interval must be 1 to 10 seconds"},
        {"an interval of 11 s", Path("new.WMon"), 11, false, "The polling interval must be 1 to 10 seconds"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MonitorCreateOptions options;
        options.replaceExisting = row.replace;
        options.inputs = {input};
        QString why;
        EXPECT_FALSE(MonitorSession::Create(row.path, SessionStart(row.interval), options, &why));
        EXPECT_EQ(why, row.reason);
        EXPECT_EQ(FolderEntries(), before);
    }
    EXPECT_EQ(FileBytes(existing), "someone's data");

    // The intervals at both ends are taken.
    for (int interval : {1, 10}) {
        QString why;
        const QString path = Path(interval == 1 ? "one.WMon" : "ten.WMon");
        EXPECT_TRUE(MonitorSession::Create(path, SessionStart(interval), {}, &why)) << why.toStdString();
    }
}

// Replacing an earlier session that was cut short: its log must not be played into the new one.
TEST_F(MonitorSessionTest, ReplacingAnEarlierSessionLeavesNothingOfIt)
{
    {
        QString why;
        auto old = MonitorSession::Create(Path("old.WMon"), SessionStart(), {}, &why);
        ASSERT_TRUE(old);
        for (int i = 1; i <= 20; ++i)
            ASSERT_TRUE(old->Append(SessionReading(i)));
        // The earlier session as a crash leaves it: its readings still in the log.
        ASSERT_TRUE(QFile::copy(Path("old.WMon"), Path()));
        ASSERT_TRUE(QFile::copy(Path("old.WMon-wal"), Path("site.WMon-wal")));
        ASSERT_TRUE(QFile::copy(Path("old.WMon-shm"), Path("site.WMon-shm")));
    }
    {
        MonitorFile earlier;
        ASSERT_TRUE(earlier.Open(Path()));
        ASSERT_EQ(earlier.CountReadings(), 20);
    }
    const QByteArray log = FileBytes(Path("site.WMon-wal"));
    const QStringList before = FolderEntries();

    // A replacement that fails at the rename gives the earlier session its log back, whole; one
    // that fails after it (the folder's sync) has put the new file in place, which is kept.
    struct Failure {
        FileWriteStep step;
        bool replaced;
    };
    MonitorStart start = SessionStart(3);
    start.startMs += 3'600'000;
    MonitorCreateOptions options;
    options.replaceExisting = true;
    for (const Failure failure : {Failure{FileWriteStep::Rename, false}, Failure{FileWriteStep::SyncFolder, true}}) {
        static FileWriteStep failing;
        failing = failure.step;
        SafeFileWriter::SetFaultHookForTesting([](FileWriteStep step) { return step == failing ? EIO : 0; });
        QString why;
        EXPECT_FALSE(MonitorSession::Create(Path(), start, options, &why));
        SafeFileWriter::SetFaultHookForTesting(nullptr);
        EXPECT_FALSE(why.isEmpty());
        if (failure.replaced)
            break;
        EXPECT_EQ(FolderEntries(), before);
        EXPECT_EQ(FileBytes(Path("site.WMon-wal")), log);
        MonitorFile earlier;
        ASSERT_TRUE(earlier.Open(Path()));
        EXPECT_EQ(earlier.CountReadings(), 20);
    }
    {
        MonitorFile replaced;
        ASSERT_TRUE(replaced.Open(Path()));
        EXPECT_EQ(replaced.Info().startMs, start.startMs);
        EXPECT_EQ(replaced.CountReadings(), 0); // the earlier log was not played into it
    }
    EXPECT_FALSE(QFile::exists(Path("site.WMon-wal")));

    auto session = Create(start, options);
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->Append(SessionReading(1)));

    MonitorFile file;
    ASSERT_TRUE(file.Open(Path()));
    EXPECT_EQ(file.Info().startMs, start.startMs);
    EXPECT_EQ(file.Info().pollInterval, 3);
    EXPECT_EQ(file.CountReadings(), 1);
}

// A writer killed at any moment of a stream of commits: every reading it was told is committed
// is in the file, whole, and the database is sound. A forked writer: on Windows the companion's
// monitor killed by TerminateProcess stands for it (cli MonitorCommandTest).
#ifndef _WIN32
TEST_F(MonitorSessionTest, AKilledWriterLosesNothingCommitted)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        QString why;
        auto session = MonitorSession::Create(Path(), SessionStart(), {}, &why);
        for (std::int64_t i = 1; session; ++i) {
            if (!session->Append(SessionReading(i)))
                ::_exit(3);
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i)
                ::_exit(4);
        }
        ::_exit(2);
    }
    ::close(pipeFds[1]);
    std::int64_t told = 0;
    while (told < 3000 && ::read(pipeFds[0], &told, sizeof told) == sizeof told) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Readings told after our last read were committed too.
    std::int64_t more = 0;
    while (::read(pipeFds[0], &more, sizeof more) == sizeof more)
        told = more;
    ::close(pipeFds[0]);
    ASSERT_GE(told, 3000);
    EXPECT_TRUE(QFile::exists(Path("site.WMon-wal"))); // it never closed

    // Reading it changes nothing: no checkpoint folds the log into the file, nothing is removed.
    const QByteArray database = FileBytes(Path());
    const QByteArray log = FileBytes(Path("site.WMon-wal"));
    MonitorFile file;
    ASSERT_TRUE(file.Open(Path())) << file.ErrorText().toStdString();
    EXPECT_FALSE(file.Info().endMs);
    const std::optional<std::int64_t> count = file.CountReadings();
    ASSERT_TRUE(count);
    EXPECT_GE(*count, told);
    EXPECT_LE(*count, told + 1); // at most the one it was committing
    RecordSet set;
    ASSERT_TRUE(file.ReadRecords(set));
    ASSERT_EQ(set.RecordCount(), *count);
    for (std::int64_t i = 1; i <= *count; ++i) {
        ASSERT_EQ(set.times.At(int(std::size_t(i - 1))), SessionReading(i).pcMs / 1000) << i;
        ASSERT_FLOAT_EQ(set.readings[std::size_t(i - 1)].Level(), SessionReading(i).level / 10.0f) << i;
    }
    file.Close();
    EXPECT_EQ(FileBytes(Path()), database);
    EXPECT_EQ(FileBytes(Path("site.WMon-wal")), log);

    SqliteDatabase db;
    ASSERT_EQ(db.Open(Path(), SqliteDatabase::Mode::ReadOnly), 0);
    EXPECT_EQ(db.PragmaText("PRAGMA integrity_check"), "ok");
}
#endif

// On a full disk the write that does not fit fails whole and ends the session; everything
// committed before it stays readable.
TEST_F(MonitorSessionTest, AFullDiskEndsTheSessionWithWhatWasCommitted)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    const QString folder = SmallDisk::Folder(dir.path());
    const QString path = folder + QStringLiteral("/site.WMon");
    EXPECT_EXIT(
        {
            if (!SmallDisk::Mount(folder, 192 * 1024))
                _exit(2);
            QString why;
            auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
            if (!session)
                _exit(3);
            std::int64_t appended = 0;
            while (session->Append(SessionReading(appended + 1)))
                if (++appended > 1'000'000)
                    _exit(4);
            if (session->ErrorText().isEmpty() || session->Append(SessionReading(1)) || appended < 10)
                _exit(5);
            session.reset();
            MonitorFile file;
            if (!file.Open(path) || file.CountReadings() != appended)
                _exit(6);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// What the temporary was at the moment it replaced the target: the file alone (nothing beside
// it), after its sync.
struct AtTheRename {
    static QString folder;
    static QByteArray temporary;
    static QStringList entries;
    static std::vector<FileWriteStep> steps;
    static int Hook(FileWriteStep step)
    {
        steps.push_back(step);
        if (step != FileWriteStep::Rename)
            return 0;
        entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : std::as_const(entries))
            if (name.startsWith(QLatin1String(".site.WMon.")) && name.endsWith(QLatin1String(".part")))
                temporary = FileBytes(folder + '/' + name);
        return 0;
    }
};
QString AtTheRename::folder;
QByteArray AtTheRename::temporary;
QStringList AtTheRename::entries;
std::vector<FileWriteStep> AtTheRename::steps;

// The new session is whole in its own file, synced, before it takes the target's name: its
// tables and meta are in the database itself, none only in a log.
TEST_F(MonitorSessionTest, TheNewFileIsWholeAndSyncedBeforeItReplacesTheTarget)
{
    const QString earlier = Path();
    ASSERT_TRUE(WriteFileSafely(earlier, "an earlier file"));
    AtTheRename::folder = dir.path();
    SafeFileWriter::SetFaultHookForTesting(&AtTheRename::Hook);
    MonitorCreateOptions options;
    options.replaceExisting = true;
    const MonitorStart start = SessionStart(4, 3);
    QString why;
    auto session = MonitorSession::Create(earlier, start, options, &why);
    SafeFileWriter::SetFaultHookForTesting(nullptr);
    ASSERT_TRUE(session) << why.toStdString();

    ASSERT_EQ(AtTheRename::entries.size(), 2); // the earlier file and the temporary, no log
    const auto sync = std::find(AtTheRename::steps.begin(), AtTheRename::steps.end(), FileWriteStep::Sync);
    const auto rename = std::find(AtTheRename::steps.begin(), AtTheRename::steps.end(), FileWriteStep::Rename);
    EXPECT_LT(sync, rename);
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("copy.WMon"));
    ASSERT_TRUE(WriteFileSafely(copy, AtTheRename::temporary));
    MonitorFile file;
    ASSERT_TRUE(file.Open(copy)) << file.ErrorText().toStdString();
    EXPECT_EQ(file.Info().pollInterval, 4);
    EXPECT_EQ(file.Info().minPolls, 3);
    EXPECT_EQ(file.Info().startMs, start.startMs);
    EXPECT_EQ(file.CountReadings(), 0);
    SqliteDatabase db;
    ASSERT_EQ(db.Open(copy, SqliteDatabase::Mode::ReadOnly), 0);
    EXPECT_EQ(db.PragmaText("PRAGMA journal_mode"), "wal"); // it grows through its log from the start
    EXPECT_EQ(db.PragmaText("PRAGMA integrity_check"), "ok");
}

// A session's name leaves room for its log's (4 bytes more) within the 255 bytes a name may
// have; a longer one is refused with that reason before anything is made. On Windows the same
// rule in NTFS's measure, UTF-16 units, in which each of these characters is one.
TEST_F(MonitorSessionTest, NamesUpTo251BytesAreTakenLongerOnesAreRefusedWithTheReason)
{
    // Names of one-, two- and three-byte characters: the temporary's shortened name must end
    // where a character ends.
    struct Name {
        int length; // bytes, with ".WMon"
        char16_t character;
        int characterBytes;
    };
    const Name names[] = {{5, u'n', 1},        {233, u'n', 1},      {234, u'n', 1},      {240, u'n', 1},
                          {246, u'n', 1},      {250, u'n', 1},      {251, u'n', 1},      {252, u'n', 1},
                          {253, u'n', 1},      {255, u'n', 1},      {241, u'\u00e9', 2}, {251, u'\u00e9', 2},
                          {245, u'\u6c34', 3}, {251, u'\u6c34', 3}, {254, u'\u6c34', 3}};
    for (const Name &name : names) {
        const int length = name.length;
        SCOPED_TRACE(length);
        SCOPED_TRACE(name.characterBytes);
        QTemporaryDir folder;
#ifdef _WIN32
        const int characterSize = 1;
        const auto lengthOf = [](const QString &fileName) { return fileName.size(); };
        const QString unit = QStringLiteral("characters");
#else
        const int characterSize = name.characterBytes;
        const auto lengthOf = [](const QString &fileName) { return QFile::encodeName(fileName).size(); };
        const QString unit = QStringLiteral("bytes");
#endif
        const QString path = folder.filePath(QString((length - 5) / characterSize, QChar(name.character))
                                             + QStringLiteral(".WMon"));
        ASSERT_EQ(lengthOf(QFileInfo(path).fileName()), length);
        QString why;
        auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
        if (length > 251) {
            EXPECT_FALSE(session);
            EXPECT_EQ(why, "The name is too long for a session: it may have at most 251 " + unit
                               + ", so that the name of its log (4 " + unit + " more) fits in the 255 a name may have");
            EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
            continue;
        }
        ASSERT_TRUE(session) << why.toStdString();
        ASSERT_TRUE(session->Append(SessionReading(1)));
        ASSERT_TRUE(session->Close(SessionReading(2).pcMs));
        // Replaced, with what an earlier writer left beside it set aside on the way.
        ASSERT_TRUE(WriteFileSafely(path + "-wal", "not a log"));
        ASSERT_TRUE(WriteFileSafely(path + "-shm", "not an index"));
        MonitorCreateOptions options;
        options.replaceExisting = true;
        session = MonitorSession::Create(path, SessionStart(2), options, &why);
        ASSERT_TRUE(session) << why.toStdString();
        ASSERT_TRUE(session->Append(SessionReading(1)));
        ASSERT_TRUE(session->Close(SessionReading(2).pcMs));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QFileInfo(path).fileName()});
        MonitorFile file;
        ASSERT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
        EXPECT_EQ(file.Info().pollInterval, 2);
        EXPECT_EQ(file.CountReadings(), 1);
    }
}

// Every file of a folder but the filler, with its bytes.
std::map<QString, QByteArray> FolderBytes(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name != QLatin1String("filler"))
            files[name] = FileBytes(folder + '/' + name);
    return files;
}

// An earlier session at disk/site.WMon: 30 readings, closed, or 8 cut short (in its log only, as
// a killed writer leaves them; the copy takes room of the small disk twice).
bool WriteEarlierSession(const QString &disk, bool cutShort)
{
    const QString path = disk + QStringLiteral("/site.WMon");
    const QString written = cutShort ? disk + QStringLiteral("/old.WMon") : path;
    QString why;
    auto session = MonitorSession::Create(written, SessionStart(), {}, &why);
    for (int i = 1; session && i <= (cutShort ? 8 : 30); ++i)
        if (!session->Append(SessionReading(i)))
            return false;
    if (!session)
        return false;
    if (!cutShort)
        return session->Close(SessionReading(31).pcMs);
    for (const char *suffix : {"", "-wal", "-shm"})
        if (!QFile::copy(written + QLatin1String(suffix), path + QLatin1String(suffix)))
            return false;
    session.reset();
    return QFile::remove(written);
}

// Replaces an earlier session on a disk of its own with `free` bytes left; what went wrong, or
// nothing. Either the new session is in place, whole and alone, or the folder is as it was to
// the byte and the reason names the full disk.
std::string ReplaceOnANearlyFullDisk(const QString &disk, off_t free, bool cutShort)
{
    if (!SmallDisk::Mount(QFile::encodeName(disk).toStdString(), 256 * 1024))
        return "no disk";
    if (!WriteEarlierSession(disk, cutShort))
        return "no earlier session";
    const std::map<QString, QByteArray> before = FolderBytes(disk);
    if (!SmallDisk::FillAllBut(QFile::encodeName(disk + "/filler").toStdString(), free))
        return "no filler";
    MonitorStart start = SessionStart(2);
    start.startMs += 3'600'000;
    MonitorCreateOptions options;
    options.replaceExisting = true;
    QString why;
    auto session = MonitorSession::Create(disk + QStringLiteral("/site.WMon"), start, options, &why);
    if (!session) {
        if (!why.contains(SmallDisk::FullDiskText()))
            return "not said to be a full disk: " + why.toStdString();
        if (FolderBytes(disk) != before)
            return "the folder changed: " + QDir(disk).entryList(QDir::Files | QDir::Hidden).join(',').toStdString();
        return {};
    }
    session.reset();
    const QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (left != QStringList({"filler", "site.WMon"}))
        return "left: " + left.join(',').toStdString();
    MonitorFile file;
    if (!file.Open(disk + QStringLiteral("/site.WMon")))
        return "the new session does not open: " + file.ErrorText().toStdString();
    if (file.Info().startMs != start.startMs || file.Info().pollInterval != 2 || file.CountReadings() != 0)
        return "not the new session";
    return {};
}

// Replacing on a nearly full disk, at every fill level from nothing free to room to spare.
TEST_F(MonitorSessionTest, ANearlyFullDiskKeepsTheEarlierSessionOrHoldsTheNewOneWhole)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    const QString disk = SmallDisk::Folder(dir.filePath(QStringLiteral("disk")));
    ASSERT_TRUE(QDir().mkpath(disk));
    for (const bool cutShort : {false, true})
        for (const off_t kib : {0, 4, 8, 12, 16, 20, 24, 28, 32, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 96, 128}) {
            SCOPED_TRACE((cutShort ? "cut short, " : "closed, ") + std::to_string(kib) + " KiB free");
            EXPECT_EXIT(
                {
                    const std::string wrong = ReplaceOnANearlyFullDisk(disk, kib * 1024, cutShort);
                    std::fprintf(stderr, "%s", wrong.c_str());
                    _exit(wrong.empty() ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "^$");
        }
}

} // namespace
