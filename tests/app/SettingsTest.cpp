// Settings, recent files and program folders: what a first start sees, what an exit writes.

#include "AppSettings.h"
#include "ProgramFolders.h"
#include "RecentFileList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Checks how settings, recent files and folder paths are read, corrected and written back. The
// fixture gives each test its own temporary folder, and Store opens a new settings store on the
// same ini path at every call, so data passes between Load and Save through that file. Most
// settings tests seed the file, load it, compare the fields, save and read the keys again. The
// tests of the native store use an empty path instead, and those of the program folder need no
// settings.
class SettingsFile : public ::testing::Test
{
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("orvelin.ini")); }
    std::unique_ptr<QSettings> Store() const { return OpenSettingsStore(Path()); }
    QTemporaryDir m_dir;
};

TEST_F(SettingsFile, FirstStartUsesDefaultsAndExitWritesThemAll)
{
    AppSettings s;
    // The ini file does not exist yet, so the values below are the defaults.
    s.Load(*Store());
    EXPECT_EQ(s.m_nCx, 1000);
    EXPECT_EQ(s.m_nCy, 700);
    EXPECT_EQ(s.m_nReadParamInterval, 1);
    EXPECT_EQ(s.m_nEnAutoReadParam, 1);
    EXPECT_EQ(s.m_nTrendPos, 1);
    EXPECT_EQ(s.m_nMaxN, 432000);
    EXPECT_TRUE(s.m_strDatRecFile.isEmpty());
    EXPECT_EQ(s.m_nEventPolls, 1);

    // The temporary store is destroyed at the end of this statement, and a QSettings writes its
    // pending changes when destroyed. The 10 is no field of the settings: it comes back below as
    // READPARAM/DevType.
    s.Save(*Store(), 10);
    QSettings back(Path(), QSettings::IniFormat);
    EXPECT_EQ(back.value("WINSIZE/Cx").toInt(), 1000);
    EXPECT_EQ(back.value("WINSIZE/Cy").toInt(), 700);
    EXPECT_EQ(back.value("READPARAM/ReadParamInterval").toInt(), 1);
    EXPECT_EQ(back.value("READPARAM/EnAutoReadParam").toInt(), 1);
    EXPECT_EQ(back.value("READPARAM/DevType").toInt(), 10);
    EXPECT_EQ(back.value("SELCOMM/Comm").toInt(), 0);
    EXPECT_EQ(back.value("TREND/TrendPos").toInt(), 1);
    EXPECT_EQ(back.value("RECORD/MaxN").toInt(), 432000);
    // The key is written even though its text is empty.
    EXPECT_TRUE(back.contains("RECORD/DatRecFile"));
    EXPECT_EQ(back.value("MONITOR/EventPolls").toInt(), 1);
}

TEST_F(SettingsFile, StoredValuesRoundTripAndSmallMaxNIsRaised)
{
    {
        // The inner block destroys the seeding store, which puts the values into the file before
        // Load opens it.
        QSettings seed(Path(), QSettings::IniFormat);
        seed.setValue("WINSIZE/Cx", 1234);
        seed.setValue("WINSIZE/Cy", 567);
        seed.setValue("READPARAM/ReadParamInterval", 5);
        seed.setValue("READPARAM/EnAutoReadParam", 0);
        seed.setValue("TREND/TrendPos", 3);
        // Below the smallest value accepted: 100 is raised to 14400 on loading, and the raised
        // value is what the next exit stores.
        seed.setValue("RECORD/MaxN", 100);
        seed.setValue("RECORD/DatRecFile", "/data/x y/ä.WRec");
        // Not carried over: Save writes 0 for this key whatever was stored, as the check after
        // saving shows.
        seed.setValue("SELCOMM/Comm", 7);
        seed.setValue("MONITOR/EventPolls", 12);
    }
    AppSettings s;
    s.Load(*Store());
    EXPECT_EQ(s.m_nCx, 1234);
    EXPECT_EQ(s.m_nCy, 567);
    EXPECT_EQ(s.m_nReadParamInterval, 5);
    EXPECT_EQ(s.m_nEnAutoReadParam, 0);
    EXPECT_EQ(s.m_nTrendPos, 3);
    EXPECT_EQ(s.m_nMaxN, 14400);
    EXPECT_EQ(s.m_strDatRecFile, QString::fromUtf8("/data/x y/ä.WRec"));
    EXPECT_EQ(s.m_nEventPolls, 12);

    s.Save(*Store(), 10);
    QSettings back(Path(), QSettings::IniFormat);
    EXPECT_EQ(back.value("RECORD/MaxN").toInt(), 14400);
    EXPECT_EQ(back.value("SELCOMM/Comm").toInt(), 0);
    AppSettings again;
    again.Load(back);
    EXPECT_EQ(again.m_strDatRecFile, s.m_strDatRecFile);
    EXPECT_EQ(again.m_nEventPolls, 12);
}

TEST_F(SettingsFile, HostileValuesGiveDefaultsAndStayInBounds)
{
    // Settings files edited by hand, left by another program or damaged: every value is a
    // whole number within what the setting can mean, the default where the stored one is not.
    QByteArray garbage;
    // The bytes run 7, 158, 53 and so on. The factor 151 is odd, so each run of 256 steps meets
    // every byte value once, among them line ends, brackets and zero bytes.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 151 + 7) % 256));
    // The ini text goes into the file as it stands, past QSettings and its quoting. The numbers
    // after it are the fields expected after loading.
    struct Case {
        const char *name;
        QByteArray ini;
        // A value out of range mostly gives the default and is not cut to the nearest limit: a
        // width of 32768 becomes 1000, an interval of 11 becomes 1. MaxN differs: a negative
        // number that fits an int is raised to 14400, while 99999999999 does not fit and gives
        // 432000. An automatic reading flag of -1 is kept as it is.
        int cx, cy, interval, autoRead, maxN;
        // Accepted up to 3600; both 0 and 3601 give the default of 1.
        int eventPolls;
    } cases[] = {
        {"wrong types",
         "[WINSIZE]\nCx=wide\nCy=@ByteArray(\x01\x02)\n[READPARAM]\nReadParamInterval=1.5\nEnAutoReadParam=yes\n"
         "[RECORD]\nMaxN=lots\n",
         1000, 700, 1, 1, 432000, 1},
        {"huge",
         "[WINSIZE]\nCx=2147483647\nCy=99999999999999999999\n[READPARAM]\nReadParamInterval=2147483647\n"
         "EnAutoReadParam=99999999999\n[RECORD]\nMaxN=99999999999\n[MONITOR]\nEventPolls=99999999999\n",
         1000, 700, 1, 1, 432000, 1},
        {"negative and zero",
         "[WINSIZE]\nCx=-5\nCy=0\n[READPARAM]\nReadParamInterval=0\nEnAutoReadParam=-1\n[RECORD]\nMaxN=-2147483648\n",
         1000, 700, 1, -1, 14400, 1},
        {"lists, empties and variants",
         "[WINSIZE]\nCx=1, 2\nCy=\n[READPARAM]\nReadParamInterval=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)\n"
         "[RECORD]\nMaxN=@Invalid()\n",
         1000, 700, 1, 1, 432000, 1},
        {"at the edges",
         "[WINSIZE]\nCx=32767\nCy=1\n[READPARAM]\nReadParamInterval=10\n[RECORD]\nMaxN=2147483647\n"
         "[MONITOR]\nEventPolls=3600\n",
         32767, 1, 10, 1, 2147483647, 3600},
        {"just past the edges",
         "[WINSIZE]\nCx=32768\nCy=1\n[READPARAM]\nReadParamInterval=11\n[MONITOR]\nEventPolls=3601\n", 1000, 1, 1,
         1, 432000, 1},
        {"no event polls", "[MONITOR]\nEventPolls=0\n", 1000, 700, 1, 1, 432000, 1},
        {"binary", garbage, 1000, 700, 1, 1, 432000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(Path());
        // Truncating keeps the previous case's longer text from staying behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.ini);
        // Closing flushes the bytes before Load opens the same path.
        file.close();
        AppSettings s;
        s.Load(*Store());
        EXPECT_EQ(s.m_nCx, c.cx);
        EXPECT_EQ(s.m_nCy, c.cy);
        EXPECT_EQ(s.m_nReadParamInterval, c.interval);
        EXPECT_EQ(s.m_nEnAutoReadParam, c.autoRead);
        EXPECT_EQ(s.m_nMaxN, c.maxN);
        // None of the ini texts names the trend position except by chance in the garbage, so the
        // default is expected throughout.
        EXPECT_EQ(s.m_nTrendPos, 1);
        EXPECT_EQ(s.m_nEventPolls, c.eventPolls);
    }
}

TEST_F(SettingsFile, AssessmentPeriodsReadBackOrTheDefault)
{
    struct Case {
        QVariant stored; // invalid: none stored
        // The hours at which day, evening and night begin. Night may begin at 0, but 24 is
        // refused, and so are two equal hours as in 7,7,23.
        AssessmentPeriods periods;
    };
    const Case cases[] = {
        {QVariant(), {7, 19, 23}},          {QStringLiteral("06,18,22"), {6, 18, 22}},
        {QStringLiteral("7,19,0"), {7, 19, 0}}, {QStringLiteral("7,7,23"), {7, 19, 23}},
        {QStringLiteral("7,19,24"), {7, 19, 23}}, {QStringLiteral("day"), {7, 19, 23}},
        {42, {7, 19, 23}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The previous round saved its periods here; without removing them the case with nothing
        // stored would read those.
        QFile::remove(Path());
        if (c.stored.isValid())
            QSettings(Path(), QSettings::IniFormat).setValue("STATS/Periods", c.stored);
        AppSettings s;
        s.Load(*Store());
        EXPECT_EQ(s.m_periods, c.periods);
        s.Save(*Store(), 10);
        // A text that does not read is replaced on saving: after "day" the file holds the setting
        // text of 7, 19 and 23.
        EXPECT_EQ(QSettings(Path(), QSettings::IniFormat).value("STATS/Periods").toString(), PeriodsSetting(c.periods));
    }
}

TEST_F(SettingsFile, TheAssessmentSectionReadsBackAndABadValueIsLeftOut)
{
    // As written by the program (Qt quotes a text with commas), by hand without the quotes, and
    // values that do not read.
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // QSettings splits an unquoted value at its commas, so limits arrives as a list of two
        // texts and corrections as a single text. Both forms have to load.
        f.write("[Assessment]\nlimits=day=55.0,nightmax=70.0\ncorrections=\"tonal=2,impulsive=3,intermittent=0,other=0\"\n"
                "occupational=loud\n");
    }
    AppSettings s;
    s.Load(*Store());
    // 55.0 and 55 are the same limit, so the parsed values are compared and not their spelling.
    EXPECT_EQ(s.m_assessment.limits, ParsePeriodLimits(QStringLiteral("day=55,nightmax=70")));
    EXPECT_EQ(s.m_assessment.corrections, (RatingCorrections{2, 3, 0, 0}));
    // The unreadable rule set stays unset without taking the two good entries of the section with
    // it.
    EXPECT_FALSE(s.m_assessment.occupational);
    // Written back whole, the limits cleared as none, and read back the same.
    s.m_assessment.limits.reset();
    s.m_assessment.occupational = OccupationalRuleSet{true, false, false, true};
    s.Save(*Store(), 10);
    AppSettings back;
    back.Load(*Store());
    EXPECT_EQ(back.m_assessment, s.m_assessment);
    EXPECT_EQ(QSettings(Path(), QSettings::IniFormat).value("Assessment/limits").toString(), "");
    // Nothing set: the section is not written at all.
    QFile::remove(Path());
    AppSettings none;
    none.Save(*Store(), 10);
    EXPECT_FALSE(QSettings(Path(), QSettings::IniFormat).contains("Assessment/limits"));
}

TEST(AppSettings, ExitWritesInTheProgramsOrder)
{
    AppSettings s;
    QStringList keys;
    // The list is compared whole, so a key that is added, dropped or moved in ExitEntries fails
    // here. With default settings it has no Assessment keys.
    for (const auto &[key, value] : s.ExitEntries(10))
        keys << QLatin1String(key);
    EXPECT_EQ(keys, QStringList({"WINSIZE/Cx", "WINSIZE/Cy", "READPARAM/DevType", "READPARAM/ReadParamInterval",
                                 "READPARAM/EnAutoReadParam", "SELCOMM/Comm", "RECORD/MaxN", "RECORD/DatRecFile",
                                 "TREND/TrendPos", "MONITOR/EventPolls", "STATS/Periods", "LAYOUT/Maximized",
                                 "LAYOUT/Docks"}));
}

TEST(AppSettings, NativeStoreUsesTheCompanyPathAndApplicationName)
{
    // An empty path selects the system's own store. Nothing is written to it in this test.
    const std::unique_ptr<QSettings> store = OpenSettingsStore(QString());
    EXPECT_EQ(store->format(), QSettings::NativeFormat);
    EXPECT_EQ(store->scope(), QSettings::UserScope);
    // The organization name contains a separator, so on Windows it makes two nested registry keys.
    EXPECT_EQ(store->organizationName(), QDir::toNativeSeparators(QStringLiteral("Quorvex/KV300_ENU")));
    EXPECT_EQ(store->applicationName(), QStringLiteral("Orvelin Communication Tool"));
}

#ifdef _WIN32
// What Save puts in the native store is in the registry, under the company's key and the
// program's name, each section a key of its own: read back with the registry's own calls.
TEST(AppSettings, TheNativeStoreIsTheRegistryUnderTheCompanyKey)
{
    const wchar_t *const program = L"Software\\Quorvex\\KV300_ENU\\Orvelin Communication Tool";
    // Clears what an earlier run left, so that old values cannot satisfy the checks. The result is
    // ignored because the key may not exist.
    RegDeleteTreeW(HKEY_CURRENT_USER, program);
    AppSettings s;
    s.m_nCx = 1234;
    {
        const std::unique_ptr<QSettings> store = OpenSettingsStore(QString());
        s.Save(*store, 10);
        // Writes now instead of on destruction, while the store can still be asked for its status.
        store->sync();
        ASSERT_EQ(store->status(), QSettings::NoError);
    }
    // QSettings keeps a number as a DWORD value.
    DWORD cx = 0;
    DWORD size = sizeof cx;
    const std::wstring section = std::wstring(program) + L"\\WINSIZE";
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, section.c_str(), L"Cx", RRF_RT_ANY, nullptr, &cx, &size), ERROR_SUCCESS);
    EXPECT_EQ(cx, 1234u);
    wchar_t devType[64] = {};
    // The call before replaced size with the number of bytes it returned, so it must be set to the
    // new buffer's size.
    size = sizeof devType;
    const std::wstring read = std::wstring(program) + L"\\READPARAM";
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, read.c_str(), L"DevType", RRF_RT_ANY, nullptr, devType, &size), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, program), ERROR_SUCCESS);
}
#endif

TEST_F(SettingsFile, RecentFilesKeepEightNewestFirstWithoutDuplicates)
{
    RecentFileList list;
    for (int i = 1; i <= 9; ++i)
        list.Add(QStringLiteral("/r/%1.WRec").arg(i));
    // Nine were added, so the oldest, /r/1.WRec, has dropped out.
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Entries().first(), "/r/9.WRec");
    EXPECT_EQ(list.Entries().last(), "/r/2.WRec");

    list.Add("/r/../r/5.WRec"); // the same file by another spelling moves up
    EXPECT_EQ(list.Count(), 8);
    // The entry keeps the new spelling, and the old one is gone, which leaves the count at eight.
    EXPECT_EQ(list.Entries().first(), "/r/../r/5.WRec");
    EXPECT_EQ(list.Entries().count("/r/5.WRec"), 0);

    list.Remove(0);
    // An index past the end changes nothing, so eight entries less the one at index 0 make seven.
    list.Remove(42);
    EXPECT_EQ(list.Count(), 7);

    list.Save(*Store());
    RecentFileList back;
    back.Load(*Store());
    EXPECT_EQ(back.Entries(), list.Entries());
    // The menu shows the system's own separators (a backslash on Windows).
    EXPECT_EQ(RecentFileList::MenuText(0, "/a&b/c.WRec"), "&1 " + QDir::toNativeSeparators("/a&&b/c.WRec"));
}

struct FolderCase {
    const char *program;
    const char *folder;
    const char *recordFolder;
};

// GoogleTest finds this overload by the argument's type and prints the program path for a
// parameter instead of its raw bytes.
void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.program; }

class ProgramFolder : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(ProgramFolder, CutsAtTheLastSeparatorAndKeepsARoot)
{
    const FolderCase &c = GetParam();
    const QString folder = ProgramFolderOf(QString::fromUtf8(c.program));
    EXPECT_EQ(folder, QString::fromUtf8(c.folder));
    // A root keeps its separator and must not get a second one: "/orvelin" gives "/" and then
    // "/REC", not "//REC".
    EXPECT_EQ(PathInFolder(folder, kRecordFolderName), QString::fromUtf8(c.recordFolder));
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramFolder,
                         ::testing::Values(FolderCase{"/opt/orvelin/bin/orvelin", "/opt/orvelin/bin",
                                                      "/opt/orvelin/bin/REC"},
                                           FolderCase{"/orvelin", "/", "/REC"},
                                           FolderCase{"C:/orvelin.exe", "C:/", "C:/REC"},
                                           FolderCase{"C:/Tools/orvelin.exe", "C:/Tools", "C:/Tools/REC"}));

TEST(ProgramFolder, RecordFolderIsCreatedOnceAndAFileOfThatNameIsLeftAlone)
{
    QTemporaryDir dir;
    const QString rec = PathInFolder(dir.path(), kRecordFolderName);
    EnsureRecordFolder(rec);
    EXPECT_TRUE(QFileInfo(rec).isDir());
    EnsureRecordFolder(rec); // already there: nothing happens

    const QString other = PathInFolder(dir.path(), "OTHER");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(other).open(QIODevice::WriteOnly);
    EnsureRecordFolder(other);
    EXPECT_TRUE(QFileInfo(other).isFile());
}

} // namespace
