// Names Windows takes for devices, device paths or streams, told apart by their text alone, so
// the writing rule refuses them there before anything is opened; this runs on every system.

#include "WindowsFileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsFileNamesTest, DevicesPathsAndStreamsAreToldFromFiles)
{
    using K = WindowsNameKind;
    const struct {
        const char16_t *path;
        WindowsNameKind kind;
    } cases[] = {
        {u"C:\\Users\\ann\\out.pdf", K::File},
        {u"out.pdf", K::File},
        {u"C:out.pdf", K::File},
        {u"\\\\server\\share\\out.pdf", K::File},
        {u"C:/records/a.WRec", K::File},
        // Device names in any case, with an extension, trailing dots and spaces, in any folder.
        {u"CON", K::DeviceName},
        {u"nul", K::DeviceName},
        {u"C:\\work\\nul.txt", K::DeviceName},
        {u"aux.tar.gz", K::DeviceName},
        {u"prn.", K::DeviceName},
        {u"Com1 .log", K::DeviceName},
        {u"LPT9. . ", K::DeviceName},
        {u"com0", K::DeviceName},
        {u"lpt\u00b9", K::DeviceName},
        {u"COM\u00b3.txt", K::DeviceName},
        {u"conin$", K::DeviceName},
        {u"D:/x/CONOUT$.csv", K::DeviceName},
        // Near misses stay files.
        {u"COM10", K::File},
        {u"console.txt", K::File},
        {u"nul_report.pdf", K::File},
        {u"xcon", K::File},
        {u"C:\\con\\out.pdf", K::File},
        {u"COM\u00b4", K::File},
        // Device and verbatim paths, either slash.
        {u"\\\\.\\COM3", K::DevicePath},
        {u"\\\\?\\C:\\out.pdf", K::DevicePath},
        {u"//./PhysicalDrive0", K::DevicePath},
        {u"\\/?/C:/out.pdf", K::DevicePath},
        {u"\\??\\C:\\out.pdf", K::DevicePath},
        // A colon past the drive names a stream of a file.
        {u"out.pdf:x", K::Stream},
        {u"C:\\out.pdf:hidden:$DATA", K::Stream},
        {u"C:\\dir:x\\out.pdf", K::Stream},
        {u"1:out.pdf", K::Stream},
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(WindowsNameKindOf(path), c.kind) << path.toStdString();
    }
}

} // namespace
