// The survey dialogs' forms without their widgets: a check and conditions as typed (the
// companion's TIME rules, levels to a tenth, the bounds), the drift line and its warning, the
// tables' rows, the facts an edit changed, and a new survey's sources checked as chosen and
// made whole.

#include "NewSurveyForm.h"
#include "SurveyDetailsForm.h"

#include "AccountName.h"
#include "HostileSessions.h"
#include "SurveyWriter.h"
#include "SurveyFile.h"
#include "SurveySchema.h"
#include "SurveyTime.h"
#include "TzGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Feeds the survey forms typed strings and plain structs, then checks the values, refusal texts
// and survey files that come back. The tables of typed entries pair each input with a piece of the
// expected refusal, null meaning that the entry is accepted. Tests whose result depends on local
// time set a zone first and skip when it cannot be set. The NewSurveyForm tests share a fixture
// with a temporary folder: they write their inputs there, and the last one reads its finished
// survey back through SurveyFile to compare it with what went in.
const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller cannot
// tell the two apart.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. A short write counts as failure, and the flush brings out an error
// still waiting in QFile's buffer, which would otherwise go unreported when the file closes.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Sets no zone itself: a text without an offset is read in the zone the calling test has set. A
// refused text fails the test but gives 0, so the checks after it still run.
std::int64_t Berlin(const char *text)
{
    QString why;
    const std::optional<std::int64_t> t = ParseSurveyTime(QString::fromLatin1(text), why);
    EXPECT_TRUE(t) << why.toStdString();
    return t.value_or(0);
}

} // namespace

TEST(SurveyDetailsForm, AChecksTimeAndLevelsAreReadByTheCompanionsRules)
{
    // Has to come before the first parse. In 2026 Berlin's clocks skip from 02:00 to 03:00 on 29
    // March and run through 02:00 to 03:00 twice on 25 October; the cases below rest on those two
    // nights.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    struct Case {
        const char *time, *reference, *reading;
        const char *refusal; // a part of the reason; null when taken
    };
    // Limits are tried from both sides: 01:59:59 and 03:00:00 lie just outside the repeated hour,
    // and levels 0 and 200.0 are taken while -0.1 and 200.1 are not. 30 February has the right
    // shape but names no day, so its reason differs from that of a text in another shape.
    const Case cases[] = {
        {"2026-06-01 10:00:00", "94.0", "93.8", nullptr},
        {" 2026-06-01 10:00:00 ", " 94 ", "94.1", nullptr}, // spaces around are not the user's meaning
        {"2026-10-25T02:30:00+01:00", "94.0", "94.0", nullptr}, // the repeated hour, with its offset
        {"2026-10-25 02:30:00", "94.0", "94.0", "happens twice"},
        {"2026-10-25 01:59:59", "94.0", "94.0", nullptr},
        {"2026-10-25 03:00:00", "94.0", "94.0", nullptr},
        {"2026-03-29 02:30:00", "94.0", "94.0", "never happens"},
        {"2026-03-29 03:00:00", "94.0", "94.0", nullptr},
        {"2026-02-30 10:00:00", "94.0", "94.0", "no date and time"},
        {"01/06/2026 10:00:00", "94.0", "94.0", "is not a time"},
        {"", "94.0", "94.0", "is not a time"},
        {"2026-06-01 10:00:00", "0", "200.0", nullptr},
        {"2026-06-01 10:00:00", "-0.1", "94.0", "Reference takes a level in dB from 0 to 200"},
        {"2026-06-01 10:00:00", "94.0", "200.1", "Reading takes a level in dB from 0 to 200"},
        {"2026-06-01 10:00:00", "94.05", "94.0", "Reference takes"},
        {"2026-06-01 10:00:00", "94.0", "", "Reading takes"},
        {"2026-06-01 10:00:00", "94,0", "94.0", "Reference takes"},
        {"2026-06-01 10:00:00", "nan", "94.0", "Reference takes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " / " << c.reference << " / " << c.reading);
        QString why;
        // The calibrator has spaces around it in every row, so each accepted row also shows that
        // they are trimmed.
        const std::optional<SurveyCheck> check = ReadCheckEntry(
            {QString::fromLatin1(c.time), QStringLiteral(" B&K 4231 "), QString::fromLatin1(c.reference), QString::fromLatin1(c.reading)},
            why);
        // A mismatch does not stop the loop, so the remaining rows still run. That is why the
        // calibrator is looked at only when a check really came back.
        EXPECT_EQ(check.has_value(), c.refusal == nullptr) << why.toStdString();
        if (c.refusal != nullptr) {
            EXPECT_TRUE(why.contains(QLatin1String(c.refusal))) << why.toStdString();
        } else if (check) {
            EXPECT_EQ(check->calibrator, QStringLiteral("B&K 4231"));
        }
    }
    QString why;
    const std::optional<SurveyCheck> check = ReadCheckEntry({"2026-06-01 10:00:00", "", "94.0", "93.8"}, why);
    ASSERT_TRUE(check);
    // Berlin is two hours ahead of UTC in June, so 10:00 typed without an offset is 08:00Z.
    EXPECT_EQ(check->timeMs, Berlin("2026-06-01T08:00:00Z"));
    // Levels are held as whole tenths of a decibel: "94.0" becomes 940.
    EXPECT_EQ(check->referenceTenths, 940);
    EXPECT_EQ(check->readingTenths, 938);
    // The two forms of the repeated hour are an hour apart.
    EXPECT_EQ(Berlin("2026-10-25T02:30:00+01:00") - Berlin("2026-10-25T02:30:00+02:00"), 3'600'000);
}

TEST(SurveyDetailsForm, ConditionsTakeASpanAndOptionalWeather)
{
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    struct Case {
        const char *from, *to, *wind, *temperature;
        const char *refusal;
    };
    // To must be strictly later: one second is enough, an equal time is refused. A refused time is
    // reported with its field's label in front, which tells the two apart. 02:00:00 is the first
    // second of both the missing and the repeated hour, and the weather limits themselves, 100.0
    // and -100.0, are accepted.
    const Case cases[] = {
        {"2026-06-01 10:00:00", "2026-06-01 10:00:01", "", "", nullptr},
        {"2026-06-01 10:00:00", "2026-06-01 10:00:00", "", "", "To must come after From"},
        {"2026-06-01 10:00:01", "2026-06-01 10:00:00", "", "", "To must come after From"},
        {"2026-03-29 02:00:00", "2026-06-01 10:00:00", "", "", "From: '2026-03-29 02:00:00' never happens"},
        {"2026-06-01 10:00:00", "2026-10-25 02:00:00", "", "", "To: '2026-10-25 02:00:00' happens twice"},
        {"2026-06-01 10:00:00", "2026-06-01 11:00:00", "100.0", "-100.0", nullptr},
        {"2026-06-01 10:00:00", "2026-06-01 11:00:00", "100.1", "", "Wind takes m/s from 0 to 100"},
        {"2026-06-01 10:00:00", "2026-06-01 11:00:00", "-0.1", "", "Wind takes"},
        {"2026-06-01 10:00:00", "2026-06-01 11:00:00", "", "-100.1", "Temperature takes degrees C from -100 to 100"},
        {"2026-06-01 10:00:00", "2026-06-01 11:00:00", "", "21.25", "Temperature takes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " / " << c.to << " / " << c.wind << " / " << c.temperature);
        QString why;
        // The entry is filled by position, so a member added to it or moved must be matched here
        // and in the two calls below.
        const std::optional<SurveyCondition> got = ReadConditionEntry(
            {QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.wind), false,
             QString::fromLatin1(c.temperature), false, {}},
            why);
        EXPECT_EQ(got.has_value(), c.refusal == nullptr) << why.toStdString();
        if (c.refusal != nullptr) {
            EXPECT_TRUE(why.contains(QLatin1String(c.refusal))) << why.toStdString();
        }
    }
    QString why;
    // A wind of one space counts as not given, just like the empty temperature. Both must stay
    // unset and not become 0, which would be a measured value.
    const std::optional<SurveyCondition> none =
        ReadConditionEntry({"2026-06-01 10:00:00", "2026-06-01 11:00:00", " ", false, "", false, " gusts "}, why);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->windTenths);
    EXPECT_FALSE(none->temperatureTenths);
    EXPECT_FALSE(none->rain);
    EXPECT_FALSE(none->invalid);
    EXPECT_EQ(none->text, QStringLiteral("gusts"));
    EXPECT_EQ(none->toMs - none->fromMs, 3'600'000);
    // A whole number needs no decimal part: "-3" is kept as -30 tenths.
    const std::optional<SurveyCondition> all =
        ReadConditionEntry({"2026-06-01 10:00:00", "2026-06-01 11:00:00", "5.5", true, "-3", true, {}}, why);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->windTenths, 55);
    EXPECT_EQ(all->temperatureTenths, -30);
    EXPECT_TRUE(all->rain);
    EXPECT_TRUE(all->invalid);
}

TEST(SurveyDetailsForm, TheDriftIsShownAndWarnedOfBeyondHalfADecibel)
{
    // Levels are in tenths here, so 940 stands for 94.0 dB.
    const auto check = [](std::int64_t timeMs, int reference, int reading) {
        SurveyCheck c;
        c.timeMs = timeMs;
        c.referenceTenths = reference;
        c.readingTenths = reading;
        return c;
    };
    struct Case {
        std::vector<SurveyCheck> checks;
        const char *text;
        bool warning;
    };
    // Drift is the last check's reading less its reference, minus the same for the first check. In
    // the third row 941 - 940 = +1 and 938 - 940 = -2, so the drift is +3 tenths. Exactly 5 tenths
    // either way gives no warning, 6 does. The last row changes the reference from 94 to 114 dB,
    // yet both deviations are 0, so the drift is 0.0, without a sign.
    const Case cases[] = {
        {{}, "Drift: - (it takes two checks)", false},
        {{check(1000, 940, 950)}, "Drift: - (it takes two checks)", false},
        {{check(1000, 940, 938), check(2000, 940, 941)}, "Drift: +0.3 dB", false},
        {{check(1000, 940, 940), check(2000, 940, 945)}, "Drift: +0.5 dB", false},
        {{check(1000, 940, 940), check(2000, 940, 935)}, "Drift: -0.5 dB", false},
        {{check(1000, 940, 940), check(2000, 940, 946)}, "Drift: +0.6 dB: more than 0.5 dB, the report warns of it", true},
        {{check(1000, 940, 940), check(2000, 940, 934)}, "Drift: -0.6 dB: more than 0.5 dB, the report warns of it", true},
        // In time order, whatever order they were entered in; the middle check does not count.
        {{check(3000, 940, 947), check(1000, 940, 940), check(2000, 940, 990)},
         "Drift: +0.7 dB: more than 0.5 dB, the report warns of it", true},
        {{check(1000, 940, 940), check(2000, 1140, 1140)}, "Drift: 0.0 dB", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SurveyDriftLine line = DriftLine(c.checks);
        EXPECT_EQ(line.text, QLatin1String(c.text));
        EXPECT_EQ(line.warning, c.warning);
    }
}

TEST(SurveyDetailsForm, RowsMatchTheirHeadersAndShowWhatIsMissing)
{
    // With UTC the millisecond counts give fixed texts: 86'400'000 is one whole day, so it reads
    // 1970-01-02 00:00:00.
    TzGuard zone("UTC");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    SurveySourceInfo source;
    source.n = 2;
    source.name = QStringLiteral("Night.WMon");
    source.kind = QStringLiteral("session");
    source.snapshot = true;
    source.readings = 0;
    // The fields left unset show as a dash or as empty text, while a count of 0 readings is a
    // value and shows as 0.
    EXPECT_EQ(SourceRow(source), (QStringList{"2", "Night.WMon", "session (snapshot)", "", "0", "-", "-", ""}));
    // A row and its headers are built separately; a column added to only one of them fails here.
    EXPECT_EQ(SourceRow(source).size(), SourceHeaders().size());
    SurveyCheck check;
    check.n = 4;
    check.timeMs = 86'400'000;
    check.referenceTenths = 940;
    check.readingTenths = 936;
    // The last column is the reading less the reference, 936 - 940 = -4 tenths. A positive
    // difference carries its plus sign, as the next reading shows.
    EXPECT_EQ(CheckRow(check), (QStringList{"4", "1970-01-02 00:00:00", "", "94.0", "93.6", "-0.4"}));
    check.readingTenths = 941;
    EXPECT_EQ(CheckRow(check).back(), "+0.1");
    EXPECT_EQ(CheckRow(check).size(), CheckHeaders().size());
    SurveyCondition c;
    c.n = 1;
    c.fromMs = 0;
    c.toMs = 1000;
    c.rain = true;
    EXPECT_EQ(ConditionRow(c), (QStringList{"1", "1970-01-01 00:00:00", "1970-01-01 00:00:01", "-", "yes", "-", "no", ""}));
    // A wind of 0 was measured, so it must show as 0.0 and not as the dash of a missing one. The
    // temperature of -5 tenths tests the sign: -5 / 10 is 0 in whole numbers, which alone would
    // lose the minus.
    c.windTenths = 0;
    c.temperatureTenths = -5;
    EXPECT_EQ(ConditionRow(c)[3], "0.0");
    EXPECT_EQ(ConditionRow(c)[5], "-0.5");
    EXPECT_EQ(ConditionRow(c).size(), ConditionHeaders().size());
}

TEST(SurveyDetailsForm, OnlyTheFactsThatDifferAreWritten)
{
    SurveyFacts was;
    was.title = QStringLiteral("Mill Lane");
    was.operatorName = QStringLiteral("ann");
    SurveyFacts now = was;
    EXPECT_TRUE(FactChanges(was, now).empty());
    now.site = QStringLiteral("1 Mill Lane\nDorton");
    now.notes = QStringLiteral("second visit");
    now.operatorName.clear();
    // The changes come in FactChanges' own order, site, operator, notes, although the notes were
    // set before the operator was cleared. The title is equal in both and is left out.
    const std::vector<SurveyFactChange> changes = FactChanges(was, now);
    // Stops the test on a wrong count, since the lines below index the changes.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_STREQ(changes[0].key, SurveySchema::Meta::kSite);
    EXPECT_EQ(changes[0].value, now.site);
    EXPECT_STREQ(changes[1].key, SurveySchema::Meta::kOperator);
    // A cleared fact is still a change, with an empty value; left out, the old "ann" would stay.
    EXPECT_EQ(changes[1].value, QString());
    EXPECT_STREQ(changes[2].key, SurveySchema::Meta::kNotes);
}

// GoogleTest makes a new fixture for each test, so each has a folder of its own, removed with its
// contents when the test ends. Path only builds a name and creates nothing.
class NewSurveyFormTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // Sample.WRec with its last byte changed: another recording of the same length.
    QString OtherRecording()
    {
        QByteArray other = Bytes(kSample);
        // Flipping the lowest bit changes the byte whatever its value, so the content is sure to
        // differ.
        other[other.size() - 1] = char(other[other.size() - 1] ^ 1);
        EXPECT_TRUE(Write(Path("Other.WRec"), other));
        return Path("Other.WRec");
    }
};

// The account is the system's, whatever the environment says or leaves out (a service, cron).
TEST_F(NewSurveyFormTest, TheOperatorIsTheSystemUser)
{
    const QString account = SystemAccountName();
    // Without this, two empty names would compare equal and the checks below would prove nothing.
    ASSERT_FALSE(account.isEmpty());
#ifndef _WIN32
    // The owner of a file this process makes is the account it runs as.
    QTemporaryDir mine;
    QFile made(mine.filePath(QStringLiteral("made")));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    EXPECT_EQ(account, QFileInfo(made.fileName()).owner());
#endif
    const char *names[] = {"USER", "USERNAME", "LOGNAME"};
    QByteArray old[3];
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so whether
    // each was set is kept apart. The environment belongs to the whole process, and later tests
    // must find it as it was.
    bool had[3] = {};
    for (int i = 0; i < 3; ++i) {
        had[i] = qEnvironmentVariableIsSet(names[i]);
        old[i] = qgetenv(names[i]);
    }
    qputenv("USER", "field-tech");
    // These comparisons do not end the test on failure, so the loop that restores the environment
    // is still reached.
    EXPECT_EQ(NewSurveyForm().facts.operatorName, account);
    for (const char *name : names)
        qunsetenv(name);
    EXPECT_EQ(NewSurveyForm().facts.operatorName, account);
    EXPECT_EQ(SurveyWriter::UserName(), account);
    for (int i = 0; i < 3; ++i)
        if (had[i])
            qputenv(names[i], old[i]);
        else
            qunsetenv(names[i]);
}

TEST_F(NewSurveyFormTest, FilesAreCheckedAsChosenAndARefusedOneIsNamedWithItsReason)
{
    NewSurveyForm form;
    // AddFile returns an empty text when it takes the file and the reason when it does not.
    EXPECT_EQ(form.AddFile(kSample), QString());
    ASSERT_EQ(form.Sources().size(), 1u);
    EXPECT_EQ(form.Sources()[0].info.kind, QStringLiteral("recording"));
    EXPECT_GT(form.Sources()[0].info.readings, 0);
    EXPECT_TRUE(NewSurveyForm::SourceText(form.Sources()[0].info).startsWith(QStringLiteral("Sample.WRec: recording")));

    // It has a recording's extension but not its content, so the name alone must not be enough.
    ASSERT_TRUE(Write(Path("notes.WRec"), "not a recording at all"));
    MakeHostileSession(Path("Night.WMon"), {});
    // A second form makes a real survey, to be offered as a source below. Its path is given
    // without an extension and becomes made.WSur.
    NewSurveyForm made;
    ASSERT_EQ(made.AddFile(kSample), QString());
    made.SetOutputPath(Path("made"));
    ASSERT_EQ(made.Create(), QString());
    struct Case {
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {kSample, "it is chosen already"},
        {Path("missing.WRec"), "it cannot be read"},
        {Path("notes.WRec"), "it is neither a recording nor a monitoring session"},
        {Path("made.WSur"), "a survey cannot be a source of another"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        // The whole message is compared. Both texts go into one arg call, so a percent sign in the
        // path is not taken for a placeholder.
        EXPECT_EQ(form.AddFile(c.path), QStringLiteral("File:%1: %2").arg(c.path, QLatin1String(c.reason)));
    }
    // A refused file leaves the list as it was, and the form still takes a good one afterwards.
    EXPECT_EQ(form.Sources().size(), 1u);
    EXPECT_EQ(form.AddFile(Path("Night.WMon")), QString());
    ASSERT_EQ(form.Sources().size(), 2u);
    EXPECT_EQ(form.Sources()[1].info.kind, QStringLiteral("session"));
    form.RemoveAt(0);
    // One source is left at index 0, so 5 and -1 point at nothing and must change nothing.
    form.RemoveAt(5);
    form.RemoveAt(-1);
    EXPECT_EQ(form.SourcePaths(), QStringList{Path("Night.WMon")});
}

TEST_F(NewSurveyFormTest, TheSurveyIsMadeWholeWithItsFactsAndSourcesByteForByte)
{
    NewSurveyForm form;
    // Missing names one thing at a time, the sources before the output file, and is empty once the
    // survey can be made.
    EXPECT_EQ(form.Missing(), QStringLiteral("Add the recordings and sessions of the survey."));
    const QString other = OtherRecording();
    ASSERT_EQ(form.AddFile(kSample), QString());
    ASSERT_EQ(form.AddFile(other), QString());
    EXPECT_EQ(form.Missing(), QStringLiteral("Choose the survey's file."));
    struct Name {
        const char *given, *kept;
    };
    // The extension is recognised in either case and kept as typed. Another extension is not
    // replaced but followed by .WSur, so d.WRec becomes d.WRec.WSur.
    const Name names[] = {{"a", "a.WSur"}, {"b.WSur", "b.WSur"}, {"c.wsur", "c.wsur"}, {"d.WRec", "d.WRec.WSur"}};
    for (const Name &n : names) {
        form.SetOutputPath(Path(n.given));
        EXPECT_EQ(form.OutputPath(), Path(n.kept));
    }
    // A blank path clears the one set by the loop, so Create has to refuse and not write to
    // d.WRec.WSur.
    form.SetOutputPath(QStringLiteral("  "));
    EXPECT_EQ(form.OutputPath(), QString());
    EXPECT_FALSE(form.Create().isEmpty());
    form.SetOutputPath(Path("Mill Lane"));
    EXPECT_EQ(form.Missing(), QString());
    form.facts.title = QStringLiteral("Mill Lane");
    form.facts.site = QStringLiteral("1 Mill Lane\nDorton");
    form.facts.client = QStringLiteral("Dorton Council");
    form.facts.purpose = QStringLiteral("Plant noise");
    form.facts.notes = QStringLiteral("Calm night");
    ASSERT_EQ(form.Create(), QString());

    SurveyFile survey;
    ASSERT_TRUE(survey.Open(Path("Mill Lane.WSur"))) << survey.ErrorText().toStdString();
    const SurveyFacts &f = survey.Contents().facts;
    EXPECT_EQ(f.title, form.facts.title);
    EXPECT_EQ(f.site, form.facts.site);
    EXPECT_EQ(f.client, form.facts.client);
    // The test never sets the operator, so this shows that the name the form started with is
    // stored too.
    EXPECT_EQ(f.operatorName, form.facts.operatorName);
    EXPECT_EQ(f.purpose, form.facts.purpose);
    EXPECT_EQ(f.notes, form.facts.notes);
    ASSERT_EQ(survey.Contents().sources.size(), 2u);
    // In the order they were added, because sources are numbered from 1 in that order: index 0
    // here is source 1.
    const QStringList paths{kSample, other};
    for (int i = 0; i < 2; ++i) {
        QByteArray bytes;
        // The bytes are appended, so the result is the same whether they arrive in one piece or
        // several.
        ASSERT_TRUE(survey.ReadSource(i + 1, [&bytes](std::span<const char> b) {
            bytes.append(b.data(), qsizetype(b.size()));
            return true;
        }));
        // The two recordings have the same length and differ in one byte, so swapped sources, or
        // one stored twice, would show here and not in a comparison of sizes.
        EXPECT_EQ(bytes, Bytes(paths[i]));
    }

    // A survey that cannot be made says why and leaves no file behind.
    form.SetOutputPath(Path("no such folder/x"));
    // The sources and facts are those of the survey just made, so the missing folder is the only
    // reason left to fail.
    EXPECT_FALSE(form.Create().isEmpty());
    EXPECT_FALSE(QFile::exists(Path("no such folder/x.WSur")));
}
