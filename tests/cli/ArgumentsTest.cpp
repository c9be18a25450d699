// The file commands' command lines: "--" ends the options, and an argument the local encoding
// cannot read is refused instead of naming another file.

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class CliArguments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"--rec.WRec", "--json"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"), dir.filePath(QLatin1String(name))));
    }

    // A file whose name is no UTF-8: the temporary folder's own clean-up cannot name it.
    ~CliArguments() override
    {
        if (!unreadable.isEmpty())
            std::remove(unreadable.constData());
    }

    QTemporaryDir dir;
    QByteArray unreadable;
};

TEST_F(CliArguments, DoubleDashEndsTheOptions)
{
    const QString rec = QStringLiteral("--rec.WRec");
    const struct {
        QStringList before; // the command and its options
        QStringList after;  // the operands
    } commands[] = {
        {{"dump"}, {rec}},
        {{"stats", "--days", "30"}, {rec}},
        {{"export", "-o", "out.txt"}, {rec}},
        {{"plot", "-o", "out.png", "--size", "64x64"}, {rec}},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.before.join(QLatin1Char(' ')).toStdString());
        // Without "--" a name that starts with "--" is an unknown option.
        const CliResult bare = RunCliIn(dir.path(), c.before + c.after);
        EXPECT_EQ(bare.status, 2);
        EXPECT_TRUE(bare.out.isEmpty());
        const CliResult ended = RunCliIn(dir.path(), c.before + QStringList{"--"} + c.after);
        EXPECT_EQ(ended.status, 0) << ended.err.toStdString();
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("out.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("out.png")));

    // After "--" even an option's name is a file name; before it, the option still counts.
    const CliResult named = RunCliIn(dir.path(), {"dump", "--", "--json"});
    EXPECT_EQ(named.status, 0);
    EXPECT_TRUE(named.out.startsWith("Download Time: "));
    const CliResult json = RunCliIn(dir.path(), {"dump", "--json", "--", "--rec.WRec"});
    EXPECT_EQ(json.status, 0);
    EXPECT_TRUE(json.out.startsWith("{\"deviceType\":10"));
    // dump takes one file only, "--" or not; a second "--" is the second file.
    EXPECT_EQ(RunCliIn(dir.path(), {"dump", "--", "--rec.WRec", "--"}).status, 2);
    EXPECT_EQ(RunCliIn(dir.path(), {"dump", "--"}).status, 2);
    // stats and plot take several recordings: after "--" the name of an option is the second one
    // (here a copy of the first, whose readings count once).
    const CliResult two = RunCliIn(dir.path(), {"stats", "--", "--rec.WRec", "--json"});
    EXPECT_EQ(two.status, 0) << two.err.toStdString();
    EXPECT_TRUE(two.out.startsWith("Readings: 720\n")) << two.out.toStdString();
    EXPECT_EQ(RunCliIn(dir.path(), {"plot", "-o", "two.png", "--", "--rec.WRec", "--json"}).status, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("two.png")));
}

TEST_F(CliArguments, NamesTheLocalEncodingCannotReadAreRefused)
{
    // Arguments arrive as bytes; these (Latin-1) are no UTF-8, which Qt reads them as, so they
    // would open "caf\uFFFD.WRec" instead.
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray latin1 = unreadable = folder + "/caf\xe9.WRec";
    std::FILE *file = std::fopen(latin1.constData(), "wb");
    ASSERT_NE(file, nullptr);
    QFile sample(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    ASSERT_EQ(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file), std::size_t(bytes.size()));
    std::fclose(file);

    QProcessEnvironment c = QProcessEnvironment::systemEnvironment();
    c.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const CliResult refused = RunCliBytes({"dump", latin1}, c);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, QStringLiteral("orvelin-cli: argument 2 cannot be read in the local encoding (UTF-8): %1/caf\\xe9.WRec\n")
                               .arg(dir.path()));
    EXPECT_TRUE(refused.out.isEmpty());

    // A UTF-8 name is read as it is, whatever the locale says.
    ASSERT_TRUE(QFile::copy(sample.fileName(), dir.filePath(QStringLiteral("café.WRec"))));
    const CliResult utf8 = RunCliBytes({"dump", folder + "/caf\xc3\xa9.WRec"}, c);
    EXPECT_EQ(utf8.status, 0) << utf8.err.toStdString();
}

} // namespace
