#include "CompoundFile.h"

#include <gtest/gtest.h>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEnd = 0xFFFFFFFE;
constexpr quint32 kFatMark = 0xFFFFFFFD;
constexpr quint32 kDifatMark = 0xFFFFFFFC;

// Reads a container the way a reader does: header, DIFAT chain, FAT, directory chain, then the
// named stream's chain. Any broken link fails the test that called it.
struct Container
{
    QByteArray file;
    std::vector<quint32> fatSectors; // in DIFAT order
    std::vector<quint32> difatSectors;
    std::vector<quint32> fat;

    quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(file.constData() + at); }
    quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(file.constData() + at); }
    qsizetype SectorCount() const { return file.size() / 512 - 1; }
    qsizetype At(quint32 sector) const { return (qsizetype(sector) + 1) * 512; }

    // Follows a FAT chain from start; nothing when it leaves the file or loops.
    std::optional<std::vector<quint32>> Chain(quint32 start) const
    {
        std::vector<quint32> chain;
        for (quint32 s = start; s != kEnd; s = fat[s]) {
            if (s >= fat.size() || qsizetype(s) >= SectorCount() || chain.size() > fat.size())
                return std::nullopt;
            chain.push_back(s);
        }
        return chain;
    }

    QByteArray ChainBytes(const std::vector<quint32> &chain) const
    {
        QByteArray out;
        out.reserve(qsizetype(chain.size()) * 512);
        for (quint32 s : chain)
            out.append(file.constData() + At(s), 512);
        return out;
    }
};

void Parse(const QByteArray &file, Container &c)
{
    c.file = file;
    ASSERT_EQ(file.size() % 512, 0);
    ASSERT_GE(file.size(), 512 * 3);
    EXPECT_EQ(file.left(8), QByteArray::fromHex("d0cf11e0a1b11ae1"));
    EXPECT_EQ(c.U16(24), 0x003E);
    EXPECT_EQ(c.U16(26), 3);
    EXPECT_EQ(c.U16(28), 0xFFFE);
    EXPECT_EQ(c.U16(30), 9);
    EXPECT_EQ(c.U16(32), 6);
    EXPECT_EQ(c.U32(40), 0u);
    EXPECT_EQ(c.U32(56), 4096u);
    EXPECT_EQ(c.U32(60), kEnd);
    EXPECT_EQ(c.U32(64), 0u);

    const quint32 fatCount = c.U32(44);
    const quint32 difatCount = c.U32(72);
    for (quint32 i = 0; i < 109; ++i) {
        const quint32 s = c.U32(76 + 4 * i);
        if (i < fatCount)
            c.fatSectors.push_back(s);
        else
            EXPECT_EQ(s, kFree) << "unused header DIFAT slot " << i;
    }
    quint32 next = c.U32(68);
    if (difatCount == 0) {
        EXPECT_EQ(next, kEnd);
    }
    while (next != kEnd) {
        ASSERT_LT(qsizetype(next), c.SectorCount());
        ASSERT_LE(c.difatSectors.size(), difatCount);
        c.difatSectors.push_back(next);
        for (int i = 0; i < 127; ++i) {
            const quint32 s = c.U32(c.At(next) + 4 * i);
            if (c.fatSectors.size() < fatCount)
                c.fatSectors.push_back(s);
            else
                EXPECT_EQ(s, kFree);
        }
        next = c.U32(c.At(next) + 4 * 127);
    }
    ASSERT_EQ(c.difatSectors.size(), difatCount);
    ASSERT_EQ(c.fatSectors.size(), fatCount);

    for (quint32 s : c.fatSectors) {
        ASSERT_LT(qsizetype(s), c.SectorCount());
        for (int i = 0; i < 128; ++i)
            c.fat.push_back(c.U32(c.At(s) + 4 * i));
    }
    ASSERT_GE(qsizetype(c.fat.size()), c.SectorCount());
}

// Builds pseudo-random bytes, so a sector out of place shows.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

struct SizeCase
{
    const char *name;
    qsizetype size;
    quint32 fatSectors;
    quint32 difatSectors;
};

void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

class CompoundFileSizes : public ::testing::TestWithParam<SizeCase>
{};

// The stream comes back byte for byte (small ones zero-padded to 4096); every sector is in
// exactly one place: the stream chain, the directory chain, a FAT or DIFAT sector (marked as
// such), or free past the end of the file.
TEST_P(CompoundFileSizes, StreamReadsBackThroughFatAndDirectory)
{
    const SizeCase &param = GetParam();
    const QByteArray stream = Pattern(param.size);
    Container c;
    Parse(BuildCompoundFile(stream), c);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(c.fatSectors.size(), param.fatSectors);
    EXPECT_EQ(c.difatSectors.size(), param.difatSectors);

    std::set<quint32> used;
    for (quint32 s : c.fatSectors) {
        EXPECT_EQ(c.fat[s], kFatMark) << "FAT sector " << s;
        used.insert(s);
    }
    for (quint32 s : c.difatSectors) {
        EXPECT_EQ(c.fat[s], kDifatMark) << "DIFAT sector " << s;
        used.insert(s);
    }

    const auto dirChain = c.Chain(c.U32(48));
    ASSERT_TRUE(dirChain);
    ASSERT_EQ(dirChain->size(), 1u);
    std::array<char, 512> dir;
    std::copy_n(c.file.constData() + c.At(dirChain->front()), dir.size(), dir.begin());
    used.insert(dirChain->front());

    auto name = [&dir](int entry) {
        const int bytes = qFromLittleEndian<quint16>(dir.data() + entry * 128 + 64);
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.data() + entry * 128),
                                  bytes / 2 - 1);
    };
    auto u32 = [&dir](int at) { return qFromLittleEndian<quint32>(dir.data() + at); };
    EXPECT_EQ(name(0), QStringLiteral("Root Entry"));
    EXPECT_EQ(dir[66], 5);
    EXPECT_EQ(u32(76), 1u); // the root's child
    EXPECT_EQ(name(1), QStringLiteral("Workbook"));
    EXPECT_EQ(dir[128 + 66], 2);
    EXPECT_EQ(u32(128 + 68), kFree);
    EXPECT_EQ(u32(128 + 72), kFree);
    for (int e = 2; e < 4; ++e) {
        EXPECT_EQ(dir[e * 128 + 66], 0) << "free entry " << e;
        EXPECT_EQ(u32(e * 128 + 68), kFree);
    }

    const quint64 size = qFromLittleEndian<quint64>(dir.data() + 128 + 120);
    EXPECT_EQ(size, quint64(std::max<qsizetype>(param.size, 4096)));
    const auto chain = c.Chain(u32(128 + 116));
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->size(), (size + 511) / 512);
    used.insert(chain->begin(), chain->end());
    const QByteArray back = c.ChainBytes(*chain);
    ASSERT_GE(quint64(back.size()), size);
    EXPECT_TRUE(back.left(param.size) == stream) << "stream content differs";
    EXPECT_EQ(back.mid(param.size).count('\0'), back.size() - param.size) << "padding is not zeros";

    EXPECT_EQ(qsizetype(used.size()), c.SectorCount()) << "a sector is shared or unused";
    for (size_t s = size_t(c.SectorCount()); s < c.fat.size(); ++s)
        EXPECT_EQ(c.fat[s], kFree) << "entry past the file " << s;
}

// 109 FAT sectors map 13952 sectors: 13842 of stream, the directory and themselves. One stream
// sector more needs a DIFAT sector; 7.5 MB needs 121 FAT sectors. A DIFAT sector lists 127 FAT
// sectors more: 236 FAT sectors map 30208 sectors, 29970 of stream, the directory, themselves and
// the DIFAT sector, and one stream sector more needs a second DIFAT sector. 30 MB needs three in
// a chain.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CompoundFileSizes,
    ::testing::Values(SizeCase{"Empty", 0, 1, 0},
                      SizeCase{"Small", 100, 1, 0},
                      SizeCase{"JustBelowCutoff", 4095, 1, 0},
                      SizeCase{"AtCutoff", 4096, 1, 0},
                      SizeCase{"PartSector", 4097, 1, 0},
                      SizeCase{"FillsOneFat", 126 * 512, 1, 0},
                      SizeCase{"NeedsSecondFat", 127 * 512, 2, 0},
                      SizeCase{"AllHeaderFats", 13842 * 512, 109, 0},
                      SizeCase{"FirstDifat", 13843 * 512, 110, 1},
                      SizeCase{"SevenAndAHalfMegabytes", 7864320, 121, 1},
                      SizeCase{"AllFatsOfOneDifat", 29970 * 512, 236, 1},
                      SizeCase{"SecondDifat", 29971 * 512, 237, 2},
                      SizeCase{"ChainedDifat", 30 * 1024 * 1024, 484, 3}),
    [](const auto &test) { return std::string(test.param.name); });

} // namespace
