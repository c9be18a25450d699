// The drawing commands' heap: once grown, the next large blocks lie in its part advised for huge
// pages and come from the heap, not from mappings of their own.

#include "CliHeap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Mapping {
    bool found = false;
    bool heap = false;     // the program's break-grown heap
    bool hugePages = false; // advised for transparent huge pages ("hg")
};

// The mapping of this process that holds address, from /proc/self/smaps.
Mapping MappingOf(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    Mapping m;
    if (!smaps.open(QIODevice::ReadOnly))
        return m;
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype dash = fields[0].indexOf('-');
        if (dash > 0 && !fields[0].endsWith(':')) {
            if (inside)
                break;
            bool okFrom = false, okTo = false;
            const auto from = fields[0].left(dash).toULongLong(&okFrom, 16);
            const auto to = fields[0].mid(dash + 1).toULongLong(&okTo, 16);
            inside = okFrom && okTo && from <= at && at < to;
            if (inside) {
                m.found = true;
                m.heap = fields.last() == "[heap]";
            }
        } else if (inside && fields[0] == "VmFlags:") {
            m.hugePages = fields.contains("hg");
        }
    }
    return m;
}

bool HugePagesOffered()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

TEST(CliHeap, LargeBlocksFollowInTheHugePagePart)
{
    if (!kHeapTunable)
        GTEST_SKIP() << "the heap is only tuned with glibc's own allocator on Linux";
    if (!HugePagesOffered())
        GTEST_SKIP() << "this system offers no transparent huge pages";
    ASSERT_TRUE(GrowHeapInHugePages(std::size_t(30) << 20));
    // The first blocks after it, up to a picture of 1920 x 1080 and beyond a plain heap's
    // 128 KB limit for blocks of its own.
    for (const std::size_t bytes : {std::size_t(1) << 20, std::size_t(256) << 10, std::size_t(9) << 20}) {
        void *block = std::malloc(bytes);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, bytes);
        const Mapping m = MappingOf(block);
        EXPECT_TRUE(m.found) << bytes;
        EXPECT_TRUE(m.heap) << bytes;
        EXPECT_TRUE(m.hugePages) << bytes;
        std::free(block);
    }
}

} // namespace
