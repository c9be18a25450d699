// What the companion writes (record files, exports, pictures) when the disk is full or the
// output named cannot or must not be replaced: it fails with status 1 and a reason, and every
// file that was there before stays as it was.

#include "CliRunner.h"

#include "CTestCtrl.h"
#include "RecordFile.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
// has no Qt event machinery to lean on.
int RunPlain(const QStringList &args)
{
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
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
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
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    EXPECT_EXIT(_exit(WriteEveryOutputOnAFullDisk(disk)), ::testing::ExitedWithCode(0), "");
}

// Outputs that must not be written: the input itself (by its name, another path or a link), a
// FIFO (which would hold the command until a reader came) and a read-only file.
TEST(CliOutputFiles, OutputsThatAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("rec.WRec");
    ASSERT_TRUE(WriteSmallRecording(input));
    const QByteArray recording = Bytes(input);
    ASSERT_TRUE(QFile::link(input, dir.filePath("link.WRec")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0644), 0);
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
        {"plot", dir.filePath("fifo.png"), "Not a regular file"},
        {"export", dir.filePath("fifo.png"), "Not a regular file"},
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
    EXPECT_TRUE(QFileInfo(dir.filePath("link.WRec")).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 5);

    // A link to another file is written through, and stays a link.
    ASSERT_TRUE(QFile::link(dir.filePath("real.png"), dir.filePath("picture.png")));
    EXPECT_EQ(RunCli({"plot", input, "-o", dir.filePath("picture.png")}).status, 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("picture.png")).isSymLink());
    EXPECT_TRUE(Bytes(dir.filePath("real.png")).startsWith("\x89PNG"));
}

} // namespace
