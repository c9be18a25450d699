// Where record files go: "REC" beside the program when the program may write there, else the
// user's own folder; and the pane that says the instrument is simulated.

#include "AppFixture.h"
#include "SimBridge.h"
#include "InstalledProgram.h"
#include "ProgramFolders.h"
#include "StatusPanes.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using RecordFolderTest = AppFixture;

// Makes programFolder an installed program's, the way this system tells one.
void MarkInstalled(const QString &programFolder)
{
#ifdef _WIN32
    QFile mark(PathInFolder(programFolder, QLatin1String(kInstallMarkName)));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
#else
    const QString data = QDir::cleanPath(programFolder + QStringLiteral("/../share/orvelin"));
    EXPECT_EQ(InstalledDataFolder(programFolder), data);
    ASSERT_TRUE(QDir().mkpath(data));
#endif
}

TEST_F(RecordFolderTest, WritableProgramFolderKeepsRecBesideTheProgramUnlessInstalled)
{
    const QString user = m_dir.filePath(QStringLiteral("home/Documents/Orvelin/REC"));
    QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
    EXPECT_EQ(ChooseRecordFolder(ProgramFolder(), user), ProgramFolder() + "/REC");
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/REC").isDir());
    EXPECT_FALSE(QFileInfo::exists(user)); // nothing made where it is not used

    // An installed program writes into the user's folder even where it could write beside
    // itself, as root can on Linux and every user can in a per-user install on Windows.
    const QString installed = m_dir.filePath(QStringLiteral("usr/bin"));
    QDir().mkpath(installed);
    MarkInstalled(installed);
    EXPECT_EQ(ChooseRecordFolder(installed, user), user);
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_FALSE(QFileInfo::exists(installed + "/REC"));
}

// What makes a program folder an installed program's is the system's own sign: the package's
// data folder (bin/../share/orvelin) on Linux, the installer's mark beside the program on
// Windows. The other system's sign, or a mark that is a folder, leaves it a portable copy.
TEST_F(RecordFolderTest, EachSystemTellsAnInstalledProgramByItsOwnSign)
{
    struct Case {
        const char *name;
        bool dataFolder;
        bool markFile;
        bool markFolder;
        bool installed;
    };
#ifdef _WIN32
    const bool onLinux = false;
#else
    const bool onLinux = true;
#endif
    const Case cases[] = {
        {"portable", false, false, false, false},
        {"data-folder", true, false, false, onLinux},
        {"mark", false, true, false, !onLinux},
        {"mark-is-a-folder", false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = m_dir.filePath(QLatin1String(c.name));
        const QString program = root + QStringLiteral("/bin");
        ASSERT_TRUE(QDir().mkpath(program));
        if (c.dataFolder) {
            ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/share/orvelin")));
        }
        if (c.markFile) {
            QFile mark(PathInFolder(program, QLatin1String(kInstallMarkName)));
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        }
        if (c.markFolder) {
            ASSERT_TRUE(QDir().mkpath(PathInFolder(program, QLatin1String(kInstallMarkName))));
        }
        EXPECT_EQ(IsInstalledProgram(program), c.installed);
        const QString user = root + QStringLiteral("/home/Documents/Orvelin/REC");
        EXPECT_EQ(ChooseRecordFolder(program, user), c.installed ? user : program + QStringLiteral("/REC"));
    }
}

// A program folder the user cannot write (an installed program in /usr/bin): the user's folder
// is made and used, and nothing is left beside the program. Run in a child process that is not
// root, since root may write into any folder. Not on Windows, whose folders the read-only
// attribute does not close and which has no user to become: there a folder is closed by its
// access list, which Wine does not keep.
#ifndef _WIN32
TEST_F(RecordFolderTest, ReadOnlyProgramFolderUsesTheUsersFolder)
{
    const QString program = m_dir.filePath(QStringLiteral("usr/bin"));
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString user = home + QStringLiteral("/Documents/Orvelin/REC");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("usr"))).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(program).constData(), 0555), 0);
    ASSERT_EQ(chmod(QFile::encodeName(home).constData(), 0777), 0);

    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(2);
            const QString chosen = ChooseRecordFolder(program, user);
            const bool ok = chosen == user && QFileInfo(user).isDir() && !QFileInfo::exists(program + "/REC");
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    chmod(QFile::encodeName(program).constData(), 0755); // so the temporary folder can go
}
#endif

TEST_F(RecordFolderTest, ProgramStartedWhereRecCannotBeAFolderSavesIntoTheUsersFolder)
{
    // "REC" beside the program is a file: the program neither replaces it nor fails, it takes
    // the user's folder and proposes it for the next download.
    QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
    QFile blocker(ProgramFolder() + "/REC");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString user = m_dir.filePath(QStringLiteral("home/Documents/Orvelin/REC"));

    auto bridge = std::make_unique<SimBridge>(QuickSim());
    AppStartOptions options;
    options.settingsFile = SettingsPath();
    options.programPath = ProgramFolder() + QStringLiteral("/orvelin");
    options.userRecordFolder = user;
    options.bridge = std::move(bridge);
    m_app = std::make_unique<CLumoApp>(std::move(options));
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_app->m_strRecordFolder, user);
    EXPECT_EQ(m_app->MainFrame()->RecordFolder(), user);
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/REC").isFile());
    EXPECT_TRUE(Texts().isEmpty()); // made silently
}

TEST_F(RecordFolderTest, NoRecordFolderCanBeMadeAndTheProgramStillStarts)
{
    // "REC" beside the program is a file and the user's folder would lie under a file: neither
    // can be made. The program starts without a word and proposes the user's folder; a save
    // there fails with "Can not be saved!" (see the download tests).
    QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
    QFile blocker(ProgramFolder() + "/REC");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile home(m_dir.filePath(QStringLiteral("home")));
    ASSERT_TRUE(home.open(QIODevice::WriteOnly));
    home.close();
    const QString user = m_dir.filePath(QStringLiteral("home/Documents/Orvelin/REC"));

    AppStartOptions options;
    options.settingsFile = SettingsPath();
    options.programPath = ProgramFolder() + QStringLiteral("/orvelin");
    options.userRecordFolder = user;
    options.bridge = std::make_unique<SimBridge>(QuickSim());
    m_app = std::make_unique<CLumoApp>(std::move(options));
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_app->m_strRecordFolder, user);
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/REC").isFile());
    EXPECT_TRUE(QFileInfo(home.fileName()).isFile());
    EXPECT_TRUE(Texts().isEmpty());
}

TEST(UserRecordFolder, LiesInTheDocumentsFolder)
{
    EXPECT_TRUE(UserRecordFolder().endsWith(QStringLiteral("/Orvelin/REC")));
    EXPECT_TRUE(UserRecordFolder().startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

// A bridge that behaves like the simulator but presents itself as a real cable.
class CableLikeBridge : public SimBridge
{
public:
    using SimBridge::SimBridge;
    bool IsSimulated() const override { return false; }
};

TEST_F(RecordFolderTest, StatusBarSaysWhenTheInstrumentIsSimulated)
{
    struct Case {
        bool simulated;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        m_app.reset();
        std::unique_ptr<Bridge> bridge = c.simulated ? std::make_unique<SimBridge>(QuickSim())
                                                     : std::make_unique<CableLikeBridge>(QuickSim());
        ASSERT_TRUE(StartOn(std::move(bridge)));
        EXPECT_EQ(m_frame->Panes().SimulatorShown(), c.simulated);
        EXPECT_EQ(m_frame->Panes().SimulatorText(), "SIMULATED INSTRUMENT");
        ASSERT_TRUE(Connect());
        EXPECT_EQ(m_frame->Panes().SimulatorShown(), c.simulated); // stays while connected
        m_prompts.QueueAnswer(true);
        m_frame->close();
    }
}

TEST_F(RecordFolderTest, DemoSwitchStartsOnTheSimulatorWhateverTheEnvironment)
{
    const QByteArray saved = qgetenv("ORVELIN_BRIDGE");
    qunsetenv("ORVELIN_BRIDGE"); // the real cable, but for --demo
    QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
    AppStartOptions options;
    options.arguments = QStringList{QStringLiteral("--demo")};
    options.settingsFile = SettingsPath();
    options.programPath = ProgramFolder() + QStringLiteral("/orvelin");
    m_app = std::make_unique<CLumoApp>(std::move(options));
    const bool started = m_app->InitInstance();
    if (!saved.isNull())
        qputenv("ORVELIN_BRIDGE", saved);
    ASSERT_TRUE(started);
    EXPECT_TRUE(m_app->BridgeLib().IsSimulated());
    EXPECT_TRUE(m_app->MainFrame()->Panes().SimulatorShown());
    EXPECT_TRUE(m_app->CommandLineFile().isEmpty()); // a switch, not a file to open
}

} // namespace
