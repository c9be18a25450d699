// What the companion writes (record files, exports, pictures, sessions) when the disk is full or the
// output named cannot or must not be replaced: it fails with status 1 and a reason, and every
// file that was there before stays as it was.

#include "CliRunner.h"

#include "CTestCtrl.h"
#include "MonitorFile.h"
#include "RecordFile.h"
#include "SmallDisk.h"

#include "IdlePipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <map>
#include <vector>

namespace {

QByteArray Bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteSmallRecording(const QString &path)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    SetBufferTestRecords(buffer, 5);
    for (std::size_t i = 0; i < 5; ++i)
        buffer[RecordLayout::kHeaderSize + 2 * i] = std::uint8_t(0xF0 + i);
    buffer[RecordLayout::kHeaderSize + 1] = 0x01;
    return WriteRecordFile(kNoiseLoggerType, path, buffer);
}

// The companion's exit status, run by fork and exec: the forked death-test child this runs in
// has no Qt event machinery to lean on. Its standard error goes to errPath when one is given.
// On Windows a death test's child is a program started afresh, where QProcess waits as well.
int RunPlain(const QStringList &args, const QString &errPath = {})
{
#ifdef _WIN32
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(errPath.isEmpty() ? QProcess::nullDevice() : errPath);
    p.start(QStringLiteral(ORV_CLI_PATH), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
#else
    std::vector<QByteArray> bytes{QByteArrayLiteral(ORV_CLI_PATH)};
    for (const QString &a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(errPath.isEmpty() ? null : ::open(QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
               STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
#endif
}

// Every writer of the companion on a disk with not one byte free (the body of a child process
// with the disk of its own). The outputs are small (a hundred bytes to a few KiB), the size a
// buffered writer fails only when flushing. 0 when all failed and every earlier file stayed.
int WriteEveryOutputOnAFullDisk(const QString &disk)
{
    if (!SmallDisk::Mount(QFile::encodeName(disk).toStdString(), 256 * 1024))
        return 2;
    const QString input = disk + "/input.WRec";
    if (!WriteSmallRecording(input))
        return 3;
    const QStringList outputs{"old.WRec", "old.txt", "old.xls", "old.xlsx", "old.png"};
    for (const QString &name : outputs) {
        QFile old(disk + '/' + name);
        if (!old.open(QIODevice::WriteOnly) || old.write("earlier work") != 12)
            return 4;
    }
    SmallDisk::Fill(QFile::encodeName(disk + "/filler").toStdString());
    const QList<QStringList> runs{
        {"download", "--sim=records=20,latency=off", "-o", disk + "/old.WRec"},
        {"export", input, "-o", disk + "/old.txt"},
        {"export", input, "-o", disk + "/old.xls"},
        {"export", input, "-o", disk + "/old.xlsx"},
        {"plot", input, "-o", disk + "/old.png", "--size", "64x64"},
    };
    int failures = 0;
    for (const QStringList &run : runs)
        failures += RunPlain(run) == 1 ? 0 : 1;
    for (const QString &name : outputs)
        failures += Bytes(disk + '/' + name) == "earlier work" ? 0 : 1;
    // Nothing but what was there: no temporary left.
    failures += QDir(disk).entryList(QDir::Files | QDir::Hidden).size() == outputs.size() + 2 ? 0 : 1;
    return failures == 0 ? 0 : 10 + failures;
}

TEST(CliOutputFiles, AFullDiskKeepsEveryEarlierFile)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    QTemporaryDir dir;
    const QString disk = SmallDisk::Folder(dir.filePath("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    EXPECT_EXIT(_exit(WriteEveryOutputOnAFullDisk(disk)), ::testing::ExitedWithCode(0), "");
}

// Every writer of the companion, the session's included, with `free` bytes left on a small disk
// (the body of a child process with the disk of its own): each output is either the new one,
// whole, or the earlier file as it was, with status 1; no temporary is left. 0 when so.
int WriteEveryOutputWithRoomLeft(const QString &disk, off_t free)
{
    if (!SmallDisk::Mount(QFile::encodeName(disk).toStdString(), 512 * 1024))
        return 2;
    const QString input = disk + "/input.WRec";
    if (!WriteSmallRecording(input))
        return 3;
    struct Output {
        const char *name;
        QStringList args;
        QByteArray starts; // what the new file begins with
    };
    const QList<Output> outputs{
        {"old.WRec", {"download", "--sim=records=20,latency=off"}, "5!!0"},
        {"old.txt", {"export", input}, "\xFF\xFE"},
        {"old.xls", {"export", input}, "\xD0\xCF\x11\xE0"},
        {"old.xlsx", {"export", input}, "PK"},
        {"old.png", {"plot", input, "--size", "64x64"}, "\x89PNG"},
        {"old.pdf", {"report", input}, "%PDF"},
        {"old.WMon", {"monitor", "--sim=latency=off", "--seconds", "1", "--replace"}, "SQLite format 3"},
    };
    for (const Output &output : outputs) {
        QFile old(disk + '/' + output.name);
        if (!old.open(QIODevice::WriteOnly) || old.write("earlier work") != 12)
            return 4;
    }
    if (!SmallDisk::FillAllBut(QFile::encodeName(disk + "/filler").toStdString(), free))
        return 5;
    int wrong = 0;
    for (const Output &output : outputs) {
        const QString path = disk + '/' + output.name;
        const int status = RunPlain(output.args + QStringList{"-o", path});
        const QByteArray bytes = Bytes(path);
        const bool kept = status == 1 && bytes == "earlier work";
        const bool made = status == 0 && bytes.startsWith(output.starts);
        if (!kept && !made) {
            std::fprintf(stderr, "%s: status %d, %lld bytes\n", output.name, status, static_cast<long long>(bytes.size()));
            ++wrong;
        }
        // Its side files too: a session's log goes when it is closed.
        for (const QString &name : QDir(disk).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith('.') || name.endsWith("-wal") || name.endsWith("-shm") || name.endsWith("-journal")) {
                std::fprintf(stderr, "%s left %s\n", output.name, qPrintable(name));
                ++wrong;
                QFile::remove(disk + '/' + name);
            }
        // Room for the next as for this one: the outputs made give theirs back.
        if (made && !QFile::resize(path, 12))
            return 6;
    }
    return wrong == 0 ? 0 : 10 + wrong;
}

TEST(CliOutputFiles, EveryOutputAtEveryFillLevelIsWholeOrTheEarlierFile)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    QTemporaryDir dir;
    const QString disk = SmallDisk::Folder(dir.filePath("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    for (const off_t kib : {0, 4, 8, 16, 32, 64, 128}) {
        SCOPED_TRACE(std::to_string(kib) + " KiB free");
        EXPECT_EXIT(_exit(WriteEveryOutputWithRoomLeft(disk, kib * 1024)), ::testing::ExitedWithCode(0), "");
    }
}

// `monitor --replace` over an earlier session on a disk of its own with `free` bytes left; what
// went wrong, or nothing. Either the command failed saying the disk is full and the folder is as
// it was to the byte, or the new session is in place (with whatever readings fitted) and nothing
// of the earlier one is left.
std::string ReplaceSessionOnANearlyFullDisk(const QString &earlier, const QString &disk, off_t free,
                                            const QString &errPath)
{
    if (!SmallDisk::Mount(QFile::encodeName(disk).toStdString(), 256 * 1024))
        return "no disk";
    const QString path = disk + "/site.WMon";
    if (!QFile::copy(earlier, path))
        return "no earlier session";
    const auto files = [&] {
        std::map<QString, QByteArray> bytes;
        for (const QString &name : QDir(disk).entryList(QDir::Files | QDir::Hidden))
            if (name != "filler")
                bytes[name] = Bytes(disk + '/' + name);
        return bytes;
    };
    const std::map<QString, QByteArray> before = files();
    if (!SmallDisk::FillAllBut(QFile::encodeName(disk + "/filler").toStdString(), free))
        return "no filler";
    const int status =
        RunPlain({"monitor", "--sim=latency=off", "-o", path, "--replace", "--seconds", "1", "--interval", "2"}, errPath);
    const QString said = QString::fromUtf8(Bytes(errPath)).trimmed();
    if (status != 0 && !said.endsWith("Can not be saved! " + SmallDisk::FullDiskText()))
        return "status " + std::to_string(status) + ": " + said.toStdString();
    MonitorFile session;
    if (!session.Open(path))
        return "the session does not open: " + session.ErrorText().toStdString();
    if (session.Info().pollInterval == 1) { // the earlier one
        if (status == 0 || files() != before)
            return "the earlier session changed";
        return {};
    }
    session.Close();
    for (const QString &name : QDir(disk).entryList(QDir::Files | QDir::Hidden))
        if (name != "filler" && name != "site.WMon" && name != "site.WMon-wal" && name != "site.WMon-shm")
            return "left: " + name.toStdString();
    return {};
}

TEST(CliOutputFiles, MonitorReplaceOnANearlyFullDiskKeepsTheEarlierSessionOrMakesTheNewOne)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    QTemporaryDir dir;
    const QString disk = SmallDisk::Folder(dir.filePath("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString earlier = dir.filePath("earlier.WMon");
    ASSERT_EQ(RunCli({"monitor", "--sim=latency=off", "-o", earlier, "--seconds", "1"}).status, 0);
    for (const off_t kib : {0, 8, 24, 44, 48, 52, 56, 60, 64, 68, 74, 96}) {
        SCOPED_TRACE(std::to_string(kib) + " KiB free");
        EXPECT_EXIT(
            {
                const std::string wrong = ReplaceSessionOnANearlyFullDisk(earlier, disk, kib * 1024, dir.filePath("err.txt"));
                std::fprintf(stderr, "%s", wrong.c_str());
                _exit(wrong.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^$");
    }
}

// Outputs that must not be written: the input itself (by its name, another path or a link), a
// FIFO (which would hold the command until a reader came) and a read-only file. On Windows the
// link is a hard link (a symbolic one needs a privilege there, and Wine makes none), the FIFO a
// named pipe, which lives outside the folder.
TEST(CliOutputFiles, OutputsThatAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("rec.WRec");
    ASSERT_TRUE(WriteSmallRecording(input));
    const QByteArray recording = Bytes(input);
#ifdef _WIN32
    ASSERT_TRUE(CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(dir.filePath("link.WRec")).utf16()),
                                reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(input).utf16()), nullptr));
    const int pipesInFolder = 0;
#else
    ASSERT_TRUE(QFile::link(input, dir.filePath("link.WRec")));
    const int pipesInFolder = 1;
#endif
    const IdlePipe pipe(dir.filePath("fifo.png"), 0644);
    ASSERT_TRUE(pipe.Made());
    ASSERT_TRUE(QFile::copy(input, dir.filePath("locked.txt")));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked.txt"), QFileDevice::ReadOwner));

    const struct {
        const char *command;
        QString out;
        const char *reason;
    } cases[] = {
        {"export", input, "It is the file the data come from"},
        {"export", dir.filePath("./sub/../rec.WRec"), "It is the file the data come from"},
        {"plot", input, "It is the file the data come from"},
        {"plot", dir.filePath("link.WRec"), "It is the file the data come from"},
        {"plot", pipe.Path(), "Not a regular file"},
        {"export", pipe.Path(), "Not a regular file"},
        {"export", dir.filePath("locked.txt"), "The file is read-only"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " -o " + c.out.toStdString());
        const CliResult r = RunCli({c.command, input, "-o", c.out}, QProcessEnvironment::systemEnvironment(), 20000);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
    }
    EXPECT_EQ(Bytes(input), recording);
    EXPECT_EQ(Bytes(dir.filePath("locked.txt")), recording);
    EXPECT_EQ(Bytes(dir.filePath("link.WRec")), recording);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              4 + pipesInFolder);
#ifndef _WIN32
    EXPECT_TRUE(QFileInfo(dir.filePath("link.WRec")).isSymLink());

    // A link to another file is written through, and stays a link.
    ASSERT_TRUE(QFile::link(dir.filePath("real.png"), dir.filePath("picture.png")));
    EXPECT_EQ(RunCli({"plot", input, "-o", dir.filePath("picture.png")}).status, 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("picture.png")).isSymLink());
    EXPECT_TRUE(Bytes(dir.filePath("real.png")).startsWith("\x89PNG"));
#endif
}

} // namespace
