// The one writing rule: targets refused before anything is written, links kept, every failing
// step leaving the earlier file and no temporary, and a full disk caught for small files too.

#include "SafeFileWriter.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>
#include <unistd.h>

namespace {

const QByteArray kEarlier("earlier recording");
const QByteArray kNew("the new contents");

class SafeFileWriterTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    void TearDown() override { SafeFileWriter::SetFaultHookForTesting(nullptr); }

    QString Path(const QString &name) const { return dir.filePath(name); }

    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString Earlier(const QString &name) const
    {
        const QString path = Path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kEarlier);
        return path;
    }

    // Every name in the folder, hidden ones too: a temporary left behind shows here.
    QStringList Names() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }

    static int Mode(const QString &path)
    {
        struct stat s = {};
        ::stat(QFile::encodeName(path).constData(), &s);
        return int(s.st_mode & 07777);
    }
};

TEST_F(SafeFileWriterTest, WritesANewFileAndReplacesAnOldOne)
{
    const QString path = Path("out.bin");
    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(Bytes(path), kNew);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(Mode(path), 0666 & ~int(mask)); // as any new file of the user's

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileSafely(path, kEarlier));
    EXPECT_EQ(Bytes(path), kEarlier);
    EXPECT_EQ(Mode(path), 0640); // the replaced file's permissions are kept

    ASSERT_TRUE(WriteFileSafely(path, QByteArray())); // an empty file is a file too
    EXPECT_EQ(Bytes(path), QByteArray());
    EXPECT_EQ(Names(), QStringList{"out.bin"});

    // The longest name a folder takes: its temporary must still fit.
    const QString longest = QString(251, u'n') + QStringLiteral(".txt");
    ASSERT_TRUE(WriteFileSafely(Path(longest), kNew));
    EXPECT_EQ(Bytes(Path(longest)), kNew);
    EXPECT_EQ(Names(), (QStringList{longest, "out.bin"}));

    // So must one of two-byte characters, whose temporary takes a beginning of it that would
    // end inside a character if cut by bytes alone.
    const QString accented = QString(125, u'\u00e9') + QStringLiteral(".txt"); // 254 bytes
    ASSERT_TRUE(WriteFileSafely(Path(accented), kNew));
    EXPECT_EQ(Bytes(Path(accented)), kNew);
    EXPECT_EQ(Names(), (QStringList{longest, "out.bin", accented}));
}

// What a save dialog or a command line may name: each is refused before anything is written,
// and whatever was there stays.
TEST_F(SafeFileWriterTest, TargetsThatAreRefused)
{
    const QString input = Earlier("input.WRec");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(), QFile::encodeName(Path("hard")).constData()), 0);
    ASSERT_TRUE(QFile::link(input, Path("link-to-input")));
    ASSERT_TRUE(QFile::link(Path("fifo"), Path("link-to-fifo")));
    const QString readOnly = Earlier("read-only.txt");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_TRUE(QFile::link(Path("loop-a"), Path("loop-b")));
    ASSERT_TRUE(QFile::link(Path("loop-b"), Path("loop-a")));
    struct Case {
        QString target;
        FileWriteError error;
    };
    const Case cases[] = {
        {Path("fifo"), FileWriteError::NotRegular},
        {Path("folder"), FileWriteError::NotRegular},
        {Path("link-to-fifo"), FileWriteError::NotRegular},
        {input, FileWriteError::SameAsInput},
        {Path("folder/../input.WRec"), FileWriteError::SameAsInput},
        {Path("hard"), FileWriteError::SameAsInput},
        {Path("link-to-input"), FileWriteError::SameAsInput},
        {readOnly, FileWriteError::ReadOnly},
        {Path("loop-a"), FileWriteError::LinkLoop},
        {QString(), FileWriteError::NoPath},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // A device of the test's own, where it may make one: never one of the system's, which a
    // writer that failed this test would replace.
    if (::mknod(QFile::encodeName(Path("device")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        all.push_back({Path("device"), FileWriteError::NotRegular});
    const QStringList present = Names();
    for (const Case &c : all) {
        SCOPED_TRACE(c.target.toStdString());
        SafeFileWriter file(c.target, {input});
        EXPECT_FALSE(file.Open());
        EXPECT_EQ(file.Error(), c.error);
        EXPECT_FALSE(file.ErrorText().isEmpty());
        EXPECT_FALSE(file.Write(kNew));
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(Names(), present);
    EXPECT_EQ(Bytes(input), kEarlier);
    EXPECT_EQ(Bytes(readOnly), kEarlier);
    EXPECT_TRUE(QFileInfo(Path("link-to-input")).isSymLink());

    // Without the input named, the same file is an ordinary target.
    EXPECT_TRUE(WriteFileSafely(Path("hard"), kNew));
    EXPECT_EQ(Bytes(Path("hard")), kNew);
}

TEST_F(SafeFileWriterTest, ALinkStaysALinkAndWhatItNamesIsReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const QString real = Earlier("real/data.txt");
    ASSERT_EQ(::symlink("real/data.txt", QFile::encodeName(Path("relative")).constData()), 0);
    ASSERT_TRUE(QFile::link(Path("relative"), Path("chain"))); // a link to a link
    ASSERT_EQ(::symlink("real/new.txt", QFile::encodeName(Path("dangling")).constData()), 0);

    ASSERT_TRUE(WriteFileSafely(Path("chain"), kNew));
    EXPECT_TRUE(QFileInfo(Path("chain")).isSymLink());
    EXPECT_TRUE(QFileInfo(Path("relative")).isSymLink());
    EXPECT_EQ(Bytes(real), kNew);

    ASSERT_TRUE(WriteFileSafely(Path("dangling"), kNew)); // the file it names is made
    EXPECT_TRUE(QFileInfo(Path("dangling")).isSymLink());
    EXPECT_EQ(Bytes(Path("real/new.txt")), kNew);
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), (QStringList{"data.txt", "new.txt"}));
}

// Each step that reaches the system failing in turn, as a full disk, an I/O error or a lost
// network share makes it fail.
int g_failingStep = -1;
int g_failingErrno = 0;
int FailOneStep(FileWriteStep step) { return int(step) == g_failingStep ? g_failingErrno : 0; }

TEST_F(SafeFileWriterTest, AFailingStepKeepsTheEarlierFile)
{
    const QString path = Earlier("keep.WRec");
    SafeFileWriter::SetFaultHookForTesting(&FailOneStep);
    const struct {
        FileWriteStep step;
        int error;
        FileWriteError reported;
    } cases[] = {
        {FileWriteStep::CreateTemp, EACCES, FileWriteError::CreateTemp},
        {FileWriteStep::Write, ENOSPC, FileWriteError::Write},
        {FileWriteStep::Sync, EIO, FileWriteError::Sync},
        {FileWriteStep::Close, EDQUOT, FileWriteError::Close},
        {FileWriteStep::Rename, EXDEV, FileWriteError::Rename},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.step));
        g_failingStep = int(c.step);
        g_failingErrno = c.error;
        SafeFileWriter file(path);
        const bool written = file.Open() && file.Write(kNew) && file.Commit();
        EXPECT_FALSE(written);
        EXPECT_EQ(file.Error(), c.reported);
        EXPECT_EQ(file.ErrorText(), qt_error_string(c.error));
        EXPECT_EQ(Bytes(path), kEarlier);
        EXPECT_EQ(Names(), QStringList{"keep.WRec"});
    }

    // The folder's sync comes after the rename: the new file is in place, but the failure is
    // still told, since the rename may not survive a power cut.
    g_failingStep = int(FileWriteStep::SyncFolder);
    g_failingErrno = EIO;
    SafeFileWriter file(path);
    EXPECT_FALSE(file.Open() && file.Write(kNew) && file.Commit());
    EXPECT_EQ(file.Error(), FileWriteError::SyncFolder);
    EXPECT_EQ(Bytes(path), kNew);
    EXPECT_EQ(Names(), QStringList{"keep.WRec"});
}

TEST_F(SafeFileWriterTest, ACallersCheckOrCancelKeepsTheEarlierFile)
{
    const QString path = Earlier("keep.xlsx");
    {
        SafeFileWriter file(path);
        ASSERT_TRUE(file.Open());
        // A library writing by name writes into the temporary beside the target.
        EXPECT_EQ(QFileInfo(file.TemporaryPath()).absolutePath(), QFileInfo(path).absolutePath());
        QFile byName(file.TemporaryPath());
        ASSERT_TRUE(byName.open(QIODevice::WriteOnly));
        byName.write(kNew);
        byName.close();
        file.Fail(FileWriteError::Check);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), FileWriteError::Check);
    }
    {
        SafeFileWriter file(path);
        ASSERT_TRUE(file.Open() && file.Write(kNew));
        // Dropped without a commit, as when an exception or an early return leaves the scope.
    }
    EXPECT_EQ(Bytes(path), kEarlier);
    EXPECT_EQ(Names(), QStringList{"keep.xlsx"});
}

// A disk with not one byte free: a file of a few bytes, which fails only when its buffer
// would be flushed in a buffered writer, fails here at once.
TEST_F(SafeFileWriterTest, AFullDiskFailsEvenForASmallFile)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    const QString folder = SmallDisk::Folder(Path("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string disk = QFile::encodeName(folder).toStdString();
    EXPECT_EXIT(
        {
            if (!SmallDisk::Mount(disk, 64 * 1024))
                _exit(2);
            const QString path = folder + "/small.txt";
            if (!WriteFileSafely(path, kEarlier))
                _exit(3);
            SmallDisk::Fill(disk + "/filler");
            QString why;
            const bool failed = !WriteFileSafely(path, kNew, {}, &why);
            const bool kept = Bytes(path) == kEarlier;
            const bool clean = QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == 2;
            _exit(failed && kept && clean && why == SmallDisk::FullDiskText() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
