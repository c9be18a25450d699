// The installation: `cmake --install` into a temporary DESTDIR (the file list, the desktop entry,
// the MIME description of record files and monitoring sessions, the man pages, the help the
// installed program finds),
// and the Debian package CPack makes, where dpkg-deb is present. The installation is made once,
// in main, so that the MIME database it installs is the one Qt reads.

#include "HelpFiles.h"
#include "ListingTests.h"
#include "MonitorSession.h"
#include "ProgramFolders.h"
#include "SqliteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the installed tree, its MIME types, its manual pages and the Debian package by running
// the real tools and comparing what they leave behind. main fills g_stage and g_installLog before
// the first test runs, and the tests only read them. g_stage stays null when a setup step fails,
// so each Install test asserts it before building a path. The MIME tests also depend on the two
// XDG variables main sets. The package test unpacks a tree of its own and shares only the helpers,
// above all ExpectedFiles, which holds both trees to one list.
QTemporaryDir *g_stage = nullptr; // DESTDIR of the installation
// Holds both output streams of the install step, then the error text of update-mime-database; the
// first test prints it when the setup failed or the file list differs.
QString g_installLog;

// The path needs its leading slash because the two strings are simply joined: with a stage of
// /tmp/x, "/usr/bin" becomes /tmp/x/usr/bin. Call it only once g_stage is known not to be null.
QString Staged(const QString &path) { return g_stage->path() + path; }

// A status of -1 covers a program that did not start, ran out of time or crashed, so a test for 0
// rejects all three.
struct RunResult {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program to its end, blocking the caller, and returns its decoded output. Arguments go
// as a list with no shell between, so a path with spaces needs no quoting.
RunResult RunProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
               const QString &folder = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    RunResult r;
    // The second wait is tried only after a successful start and allows 240000 ms, four minutes,
    // which has to cover the install step and the package build too.
    if (!p.waitForStarted() || !p.waitForFinished(240000)) {
        // kill does not wait for the process to end, so a second wait follows before p is
        // destroyed. The result keeps status -1 and carries the reason in err.
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not run: ") + program;
        return r;
    }
    // An exit code means something only after a normal exit; a crash is turned into -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file below root, as "/usr/...", sorted.
QStringList FilesBelow(const QString &root)
{
    QStringList files;
    // Hidden files are asked for so that a stray dot file shows up in the comparison. Directories
    // are not listed, so an empty one goes unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Cutting off root leaves the slash in front: /tmp/x/usr/bin/orvelin below /tmp/x becomes
    // /usr/bin/orvelin. A root with a trailing slash would lose it and match nothing in the
    // expected list.
    while (it.hasNext())
        files << it.next().mid(root.size());
    files.sort();
    return files;
}

// Takes the picture list from the source help page itself, so a picture added to the page is
// expected both in the installation and inside Help.mht without a change here. A page that cannot
// be opened gives an empty list.
QStringList HelpImages()
{
    QFile page(QStringLiteral(ORV_SOURCE_DIR "/docs/help/Help.html"));
    page.open(QIODevice::ReadOnly);
    QStringList images;
    // The captured part keeps its folder: src="images/a.png" yields images/a.png. Other sources,
    // and attributes in single quotes, are passed over.
    const QRegularExpression src(QStringLiteral("src=\"(images/[^\"]+)\""));
    for (auto m = src.globalMatch(QString::fromUtf8(page.readAll())); m.hasNext();) {
        const QString image = m.next().captured(1);
        // A picture shown twice is still one installed file, so a repeated name would make the
        // sorted lists differ.
        if (!images.contains(image))
            images << image;
    }
    images.sort();
    return images;
}

// What `cmake --install` puts below the prefix /usr.
QStringList ExpectedFiles()
{
    QStringList files{
        "/usr/bin/orvelin",
        "/usr/bin/orvelin-cli",
        "/usr/lib/udev/rules.d/70-orvelin-ch9326.rules",
        "/usr/share/applications/orvelin.desktop",
        "/usr/share/mime/packages/orvelin.xml",
        "/usr/share/man/man1/orvelin.1.gz",
        "/usr/share/man/man1/orvelin-cli.1.gz",
        "/usr/share/doc/orvelin/changelog.gz",
        "/usr/share/doc/orvelin/copyright",
        "/usr/share/orvelin/help/Help.mht",
        "/usr/share/orvelin/help/Help.html",
    };
    for (const char *size : {"16x16", "32x32", "48x48", "256x256"})
        files << QStringLiteral("/usr/share/icons/hicolor/%1/apps/orvelin.png").arg(QLatin1String(size));
    for (const QString &image : HelpImages())
        files << QStringLiteral("/usr/share/orvelin/help/") + image;
    // List equality goes by position, so this must be the same sort as in FilesBelow; the entries
    // above can then stand in any order.
    files.sort();
    return files;
}

// A file that cannot be read gives an empty string, which makes the contains checks of the callers
// fail.
QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A man page as installed: compressed with gzip.
QString ReadManPage(const QString &path)
{
    // With -dc the text goes to standard output and the compressed file stays in place, so the
    // staged file list is unchanged for other tests.
    const RunResult gzip = RunProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    return gzip.status == 0 ? gzip.out : QString();
}

// The companion's commands, as its --help lists them.
QStringList CliCommands(const QString &cli)
{
    // Asking the program keeps the manual page test in step with it: a command newly listed in the
    // help must also get its paragraph in the page.
    const RunResult help = RunProgram(cli, {QStringLiteral("--help")});
    QStringList names;
    // The multiline option lets ^ match at each line start. The two leading spaces leave out the
    // "usage: orvelin-cli COMMAND" line, and the capture ends at the first character that is not a
    // lowercase letter or a hyphen.
    const QRegularExpression line(QStringLiteral("^  orvelin-cli ([a-z-]+)"), QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(help.out); m.hasNext();)
        names << m.next().captured(1);
    return names;
}

// The lists must be equal, so a file too many fails as surely as a missing one. A new install rule
// therefore needs an entry in ExpectedFiles.
TEST(Install, PutsEveryFileWhereTheDesktopLooks)
{
    ASSERT_TRUE(g_stage != nullptr) << g_installLog.toStdString();
    EXPECT_EQ(FilesBelow(g_stage->path()), ExpectedFiles()) << g_installLog.toStdString();
    // The file list says nothing about permissions, so the execute bits are checked apart.
    EXPECT_TRUE(QFileInfo(Staged("/usr/bin/orvelin")).isExecutable());
    EXPECT_TRUE(QFileInfo(Staged("/usr/bin/orvelin-cli")).isExecutable());
}

TEST(Install, DesktopEntryIsValidAndOpensRecordFilesAndSessions)
{
    ASSERT_TRUE(g_stage != nullptr);
    const QString entry = Staged("/usr/share/applications/orvelin.desktop");
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test, unlike a missing dpkg-deb, which only skips the package
    // test.
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-validate is missing (scripts/install-deps installs it)";
    const RunResult check = RunProgram(validate, {entry});
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.isEmpty()) << check.out.toStdString(); // not even a hint

    const QString text = ReadText(entry);
    // The line breaks at both ends tie the match to a whole line, so TryExec= or an Exec= line
    // with further arguments does not count.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=orvelin %f\n")));       // the real cable, a file to open
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=orvelin --demo\n")));   // the demo, one action away
    // The whole value is matched, so the three types must stand in this order, the survey type
    // among them.
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=application/x-orvelin-record;application/x-orvelin-session;application/x-orvelin-survey;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=orvelin\n")));
}

TEST(Install, RecordFilesAreKnownByNameAndBySignature)
{
    ASSERT_TRUE(g_stage != nullptr);
    // The database finds its files through the XDG folders main has set, so a valid type here
    // proves the installed description was compiled and read.
    QMimeDatabase db;
    const QString type = QStringLiteral("application/x-orvelin-record");
    ASSERT_TRUE(db.mimeTypeForName(type).isValid()) << "the installed description was not read";
    EXPECT_EQ(db.mimeTypeForName(type).comment(), QStringLiteral("ZN-504 noise record"));

    // Matching by extension looks at the name alone, so the files named below need not exist.
    QTemporaryDir dir;
    // By name, in any case.
    for (const char *name : {"street.WRec", "STREET.WREC", "street.wrec"})
        EXPECT_EQ(db.mimeTypeForFile(dir.filePath(QLatin1String(name)), QMimeDatabase::MatchExtension).name(), type) << name;
    // By the signature at offset 0, whatever the name.
    const QString renamed = dir.filePath(QStringLiteral("recording.bin"));
    // The copy gets an unrelated extension so that only its bytes can identify it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_SOURCE_DIR "/samples/Sample.WRec"), renamed));
    EXPECT_EQ(db.mimeTypeForFile(renamed, QMimeDatabase::MatchContent).name(), type);
    QFile other(dir.filePath(QStringLiteral("other.bin")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray("0!!5") + QByteArray(84, '\0')); // the signature's bytes reversed
    // Closing writes out the buffered 4 + 84 = 88 bytes before the database reads the file.
    other.close();
    EXPECT_NE(db.mimeTypeForFile(other.fileName(), QMimeDatabase::MatchContent).name(), type);
}

TEST(Install, SessionsAreKnownByNameAndByTheirSignatureAndApplicationId)
{
    ASSERT_TRUE(g_stage != nullptr);
    QMimeDatabase db;
    const QString type = QStringLiteral("application/x-orvelin-session");
    ASSERT_TRUE(db.mimeTypeForName(type).isValid()) << "the installed description was not read";
    EXPECT_EQ(db.mimeTypeForName(type).comment(), QStringLiteral("ZN-504 monitoring session"));
    // A session is an SQLite database too, so its type must be declared as a kind of that one.
    EXPECT_TRUE(db.mimeTypeForName(type).inherits(QStringLiteral("application/vnd.sqlite3")));

    QTemporaryDir dir;
    for (const char *name : {"site.WMon", "SITE.WMON", "site.wmon"})
        EXPECT_EQ(db.mimeTypeForFile(dir.filePath(QLatin1String(name)), QMimeDatabase::MatchExtension).name(), type) << name;

    // By its contents, whatever the name: SQLite's signature with the program's application id.
    const QString session = dir.filePath(QStringLiteral("session.bin"));
    MonitorStart start;
    start.params = DefaultParamBlock();
    QString why;
    // The session is made by the program's own code, so the check also ties the application id it
    // writes to the one in the MIME description.
    ASSERT_TRUE(MonitorSession::Create(session, start, {}, &why)) << why.toStdString();
    EXPECT_EQ(db.mimeTypeForFile(session, QMimeDatabase::MatchContent).name(), type);

    // Another program's SQLite database, and a record file, are not sessions.
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    {
        // The inner block ends the database object before the file is opened for matching.
        SqliteDatabase sqlite;
        ASSERT_EQ(sqlite.Open(other, SqliteDatabase::Mode::Create), 0);
        ASSERT_EQ(sqlite.Exec("PRAGMA application_id = 1; CREATE TABLE t(x); INSERT INTO t VALUES(1);"), 0);
    }
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    // Without this check, an empty or unreadable file would also pass the EXPECT_NE that follows.
    EXPECT_TRUE(otherFile.read(16).startsWith("SQLite format 3"));
    EXPECT_NE(db.mimeTypeForFile(other, QMimeDatabase::MatchContent).name(), type);
    const QString record = dir.filePath(QStringLiteral("record.bin"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_SOURCE_DIR "/samples/Sample.WRec"), record));
    EXPECT_EQ(db.mimeTypeForFile(record, QMimeDatabase::MatchContent).name(), QStringLiteral("application/x-orvelin-record"));
}

// Surveys are known to the desktop as files of their own, by name and by application id; the
// desktop entry does not offer to open them, as the desktop program does not open them yet.
TEST(Install, SurveysAreKnownByNameAndByTheirApplicationId)
{
    ASSERT_TRUE(g_stage != nullptr);
    QMimeDatabase db;
    const QString type = QStringLiteral("application/x-orvelin-survey");
    ASSERT_TRUE(db.mimeTypeForName(type).isValid()) << "the installed description was not read";
    EXPECT_EQ(db.mimeTypeForName(type).comment(), QStringLiteral("ZN-504 noise survey"));
    EXPECT_TRUE(db.mimeTypeForName(type).inherits(QStringLiteral("application/vnd.sqlite3")));
    QTemporaryDir dir;
    for (const char *name : {"site.WSur", "SITE.WSUR", "site.wsur"})
        EXPECT_EQ(db.mimeTypeForFile(dir.filePath(QLatin1String(name)), QMimeDatabase::MatchExtension).name(), type) << name;
    // The two ids differ only in their last byte, 53 against 4D, so a rule that compared just the
    // first three would fail the second case.
    for (const auto &[id, want] : {std::pair{"0x4F727653", true}, std::pair{"0x4F72764D", false}}) {
        const QString file = dir.filePath(QStringLiteral("%1.bin").arg(QLatin1String(id)));
        {
            SqliteDatabase sqlite;
            ASSERT_EQ(sqlite.Open(file, SqliteDatabase::Mode::Create), 0);
            ASSERT_EQ(sqlite.Exec((QByteArray("PRAGMA application_id = ") + id + "; CREATE TABLE t(x);").constData()), 0);
        }
        // Comparing the outcome with want lets one line assert both the match and the mismatch.
        EXPECT_EQ(db.mimeTypeForFile(file, QMimeDatabase::MatchContent).name() == type, want) << id;
    }
}

TEST(Install, ManPagesCoverEveryCommandAndExitStatus)
{
    ASSERT_TRUE(g_stage != nullptr);
    const QStringList commands = CliCommands(Staged("/usr/bin/orvelin-cli"));
    // A failed --help gives an empty list, and the loop below would then pass without checking a
    // single command.
    ASSERT_GE(commands.size(), 11);
    const QString cliPage = ReadManPage(Staged("/usr/share/man/man1/orvelin-cli.1.gz"));
    for (const QString &command : commands) {
        // A tagged paragraph that names the command in bold.
        QString roff = command;
        // The manual page writes a hyphen as \-, and the pattern must escape that backslash. The
        // literal stands for two backslashes and a hyphen, so a-b becomes a\\-b, which matches
        // a\-b in the page.
        roff.replace(QLatin1Char('-'), QLatin1String("\\\\-"));
        // The name must be followed by a space, a quote or a line end, so a longer command that
        // begins with the same letters does not count.
        const QRegularExpression heading(QStringLiteral("^\\.TP\n\\.B[IR]? \"?%1[ \"\n]").arg(roff),
                                         QRegularExpression::MultilineOption);
        EXPECT_TRUE(cliPage.contains(heading)) << command.toStdString();
    }
    // Nine statuses, 0 to 8, each need a tagged paragraph whose tag is the bare number.
    for (int status = 0; status <= 8; ++status)
        EXPECT_TRUE(cliPage.contains(QStringLiteral(".TP\n.B %1\n").arg(status))) << status;
    for (const char *option : {"\\-\\-json", "\\-\\-recording", "\\-\\-sim", "\\-\\-demo", "\\-\\-from", "\\-\\-to",
                               "\\-\\-days", "\\-\\-months", "\\-\\-size", "\\-\\-all", "\\-o "})
        EXPECT_TRUE(cliPage.contains(QLatin1String(option))) << option;
    const QString appPage = ReadManPage(Staged("/usr/share/man/man1/orvelin.1.gz"));
    EXPECT_TRUE(appPage.contains(QStringLiteral(".B \\-\\-demo")));
    EXPECT_TRUE(appPage.contains(QStringLiteral("ORVELIN_BRIDGE")));
}

TEST(Install, InstalledProgramFindsItsHelpAndKeepsRecordsOutOfBin)
{
    ASSERT_TRUE(g_stage != nullptr);
    const QString bin = Staged("/usr/bin");
    const QString help = Staged("/usr/share/orvelin/help");
    EXPECT_EQ(InstalledHelpFolder(bin), help);
    // Builds the question of whether a file can be opened. opens(false) refuses only paths ending
    // in .mht, so the choice must fall back to Help.html; opens(true) accepts every path, so
    // Help.mht must come first.
    const auto opens = [](bool mht) { return [mht](const QString &path) { return path.endsWith(".mht") ? mht : true; }; };
    EXPECT_EQ(ChooseHelpFile(bin, InstalledHelpFolder(bin), opens(true)).path, help + "/Help.mht");
    EXPECT_EQ(ChooseHelpFile(bin, InstalledHelpFolder(bin), opens(false)).path, help + "/Help.html");

    // Help.mht holds the page and every picture it shows.
    const QString mht = ReadText(help + "/Help.mht");
    EXPECT_TRUE(mht.contains(QStringLiteral("Content-Type: multipart/related;")));
    EXPECT_TRUE(mht.contains(QStringLiteral("Content-Location: file:///Help.html\r\n")));
    for (const QString &image : HelpImages())
        EXPECT_TRUE(mht.contains(QStringLiteral("Content-Location: file:///") + image + "\r\n")) << image.toStdString();

    // Even root's recordings go to the user's folder, not into usr/bin.
    QTemporaryDir home;
    const QString user = home.filePath(QStringLiteral("Documents/Orvelin/REC"));
    // The staged bin folder belongs to whoever runs the test, so being able to write there must
    // not be enough to make it the record folder.
    EXPECT_EQ(ChooseRecordFolder(bin, user), user);
    EXPECT_FALSE(QFileInfo::exists(bin + "/REC"));
}

TEST(Package, DebianPackageInstallsAndRuns)
{
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty())
        GTEST_SKIP() << "dpkg-deb is not installed";
    QTemporaryDir out;
    // The package is made from the finished build tree, and -B puts the result in the temporary
    // folder, which is removed after the test.
    const RunResult cpack = RunProgram(QStringLiteral(ORV_CPACK), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                                                             QStringLiteral("--config"), QStringLiteral(ORV_BINARY_DIR "/CPackConfig.cmake")});
    ASSERT_EQ(cpack.status, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    // The version and architecture are part of the file name, so a new version has to be changed
    // here and in the Version check below.
    const QString deb = out.filePath(QStringLiteral("orvelin_2.1_amd64.deb"));
    ASSERT_TRUE(QFileInfo::exists(deb)) << QDir(out.path()).entryList().join(' ').toStdString();

    // dpkg-deb -f prints one control field; trimming removes its line end. A failed call gives an
    // empty string, which the checks below reject.
    const auto field = [&](const char *name) {
        return RunProgram(dpkgDeb, {QStringLiteral("-f"), deb, QLatin1String(name)}).out.trimmed();
    };
    EXPECT_EQ(field("Package"), QStringLiteral("orvelin"));
    EXPECT_EQ(field("Version"), QStringLiteral("2.1"));
    const QString depends = field("Depends");
    // Looking for a part of the text lets each dependency carry a version bound or a longer
    // package name.
    for (const char *library : {"libqt6widgets6", "libqt6gui6", "libqt6printsupport6", "libhidapi-hidraw0", "libudev1",
                                "libxlsxwriter", "libpng16-16", "libc6"})
        EXPECT_TRUE(depends.contains(QLatin1String(library))) << library << " in " << depends.toStdString();

    // The maintainer scripts reload the udev rules.
    const QString control = out.filePath(QStringLiteral("control"));
    ASSERT_EQ(RunProgram(dpkgDeb, {QStringLiteral("-e"), deb, control}).status, 0);
    EXPECT_TRUE(ReadText(control + "/postinst").contains(QStringLiteral("udevadm control --reload-rules")));
    EXPECT_TRUE(QFileInfo(control + "/postinst").isExecutable());

    // The package holds what `cmake --install` installs, and its companion runs.
    const QString root = out.filePath(QStringLiteral("root"));
    // -x only unpacks the files, so the test needs no root rights and leaves the system's package
    // database alone.
    ASSERT_EQ(RunProgram(dpkgDeb, {QStringLiteral("-x"), deb, root}).status, 0);
    EXPECT_EQ(FilesBelow(root), ExpectedFiles());
    const RunResult help = RunProgram(root + "/usr/bin/orvelin-cli", {QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: orvelin-cli COMMAND [ARGS]\n")));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // These three own the folders and are declared outside the block so that they outlive the
    // tests; g_stage only borrows the first. The folders are removed when main returns.
    std::unique_ptr<QTemporaryDir> stage;
    std::unique_ptr<QTemporaryDir> dataDirs;
    std::unique_ptr<QTemporaryDir> dataHome;
    // When the tests are merely listed, the slow installation is skipped and g_stage stays null.
    if (!ListingTests(argc, argv)) {
        stage = std::make_unique<QTemporaryDir>();
        dataDirs = std::make_unique<QTemporaryDir>();
        dataHome = std::make_unique<QTemporaryDir>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DESTDIR is set in the child's environment only and goes in front of the prefix: with a
        // stage of /tmp/x, files for /usr land in /tmp/x/usr.
        env.insert(QStringLiteral("DESTDIR"), stage->path());
        const RunResult install = RunProgram(QStringLiteral(ORV_CMAKE), {QStringLiteral("--install"), QStringLiteral(ORV_BINARY_DIR),
                                                                  QStringLiteral("--prefix"), QStringLiteral("/usr")}, env);
        g_installLog = install.out + install.err;
        // Qt's MIME database: only the installed description, compiled by the desktop's own
        // tool in a folder apart (the file list leaves out what that tool adds).
        const QString mime = dataDirs->path() + QStringLiteral("/mime");
        QDir().mkpath(mime + QStringLiteral("/packages"));
        QFile::copy(stage->path() + QStringLiteral("/usr/share/mime/packages/orvelin.xml"), mime + QStringLiteral("/packages/orvelin.xml"));
        // The tool takes the folder that holds packages and writes its compiled files beside it;
        // run inside the stage, it would add files the exact list does not expect.
        const RunResult database = RunProgram(QStringLiteral("update-mime-database"), {mime});
        g_installLog += database.err;
        // Both steps must succeed before g_stage is set, so no test meets a tree without its MIME
        // database.
        if (install.status == 0 && database.status == 0) {
            g_stage = stage.get();
            // Replacing the search path hides the system's own MIME descriptions, so an Orvelin
            // already installed on the machine cannot make the tests pass.
            qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs->path()));
            // An empty data folder does the same for descriptions in the user's home.
            qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
        }
    }
    QCoreApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    return status;
}
