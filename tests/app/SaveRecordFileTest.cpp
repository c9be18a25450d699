// Saving a finished download from the desktop program when the disk or the name chosen does
// not allow it: the earlier recording stays, the user is told why, and the program does not
// take the failed name as its record file.

#include "AppFixture.h"
#include "RecordFile.h"
#include "IdlePipe.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Icon = UserPrompts::Icon;

// Checks what SaveRecordFile does when the chosen target cannot be written. Both tests start the
// program, queue a path as the dialog's answer and pass a small download buffer to the frame. They
// then compare the return value, the two warnings in their order and the recent file list. One
// test fills up a small mounted disk inside a child process; the other names a pipe, which must
// still be there afterwards.
class SaveRecordFileTest : public AppFixture
{
protected:
    // A downloaded recording of a few readings: a file of a hundred bytes.
    std::vector<std::uint8_t> SmallDownload() const
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        SetBufferTestRecords(buffer, 3);
        // The first byte of each two-byte reading becomes 0xF4, 0xF5 and 0xF6, at offsets 0, 2 and
        // 4 past the header.
        for (std::size_t i = 0; i < 3; ++i)
            buffer[RecordLayout::kHeaderSize + 2 * i] = std::uint8_t(0xF4 + i);
        return buffer;
    }

    static QByteArray Bytes(const QString &path)
    {
        // A file that cannot be opened gives an empty array, the same as an empty file.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SaveRecordFileTest, AFullDiskKeepsTheEarlierRecordingAndSaysWhy)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    ASSERT_TRUE(Start());
    const QString disk = SmallDisk::Folder(m_dir.filePath("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString path = disk + "/site.WRec";
    std::vector<std::uint8_t> buffer = SmallDownload();
    const QString previous = m_frame->m_strRecordFile;
    const std::vector<RecordingPrompts::Shown> told{{Icon::Warning, "Could not write " + QDir::toNativeSeparators(path) + ":\n" + SmallDisk::FullDiskText()},
                                                    {Icon::Warning, "File:" + QDir::toNativeSeparators(path) + "\nCan not be saved!"}};
    // The statement runs in a child process that leaves by _exit, so what it changes in the
    // program's state does not reach the parent. Exit code 2 is a failed mount, 3 an earlier
    // recording that could not be written, 1 a broken expectation. The earlier recording begins
    // its readings with 0x01 instead of 0xF4, so a replaced file would show. Exactly two files,
    // the recording and the filler, mean that no temporary file stays behind.
    EXPECT_EXIT(
        {
            if (!SmallDisk::Mount(QFile::encodeName(disk).toStdString(), 64 * 1024))
                _exit(2);
            std::vector<std::uint8_t> earlier = SmallDownload();
            earlier[RecordLayout::kHeaderSize] = 0x01;
            if (!WriteRecordFile(10, path, earlier))
                _exit(3);
            const QByteArray before = Bytes(path);
            SmallDisk::Fill(QFile::encodeName(disk + "/filler").toStdString());
            m_prompts.QueueFile(path);
            const bool saved = m_frame->SaveRecordFile(buffer);
            const bool ok = !saved && Bytes(path) == before && m_prompts.Messages() == told
                            && QDir(disk).entryList(QDir::Files | QDir::Hidden).size() == 2
                            && m_frame->m_strRecordFile == previous && m_app->m_recentFiles.Entries().isEmpty();
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SaveRecordFileTest, ANameThatIsNoFileIsRefusedAtOnce)
{
    ASSERT_TRUE(Start());
    const IdlePipe pipe(m_dir.filePath("pipe.WRec"), 0644);
    ASSERT_TRUE(pipe.Made());
    const QString fifo = pipe.Path();
    std::vector<std::uint8_t> buffer = SmallDownload();
    m_prompts.QueueFile(fifo);
    EXPECT_FALSE(m_frame->SaveRecordFile(buffer)); // returns: nothing waits for a reader
    EXPECT_EQ(m_prompts.Messages(), (std::vector<RecordingPrompts::Shown>{
                                        {Icon::Warning, "Could not write " + fifo + ":\nNot a regular file"},
                                        {Icon::Warning, "File:" + QDir::toNativeSeparators(fifo) + "\nCan not be saved!"}}));
    EXPECT_TRUE(pipe.StillThere());
    EXPECT_TRUE(m_app->m_recentFiles.Entries().isEmpty());
}

} // namespace
