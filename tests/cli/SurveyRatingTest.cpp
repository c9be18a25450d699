// orvelin-cli's rating against the background of a survey (stats text and --json, report) and
// the assessment settings a survey keeps: survey rating and survey limits, used by stats and
// report, with limits on the command line winning.

#include "CliRunner.h"
#include "PdfReadBack.h"

#include "CivilTime.h"
#include "CTestCtrl.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SurveyWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Four hours at 1 min from 1 March 2026 07:00, all in the day period (reference intervals of an
// hour): 07:00 54 readings at 40 and 6 at 50 (LA90 40), 08:00 at 42 (LA90 42), both residual;
// 09:00 at 50 (LAeq 50) and 10:00 30 at 55 then 30 at 45 (LAeq 10 lg((10^5.5 + 10^4.5) / 2) =
// 52.4), both specific. The background is the median of 40 and 42: 41.0.
class SurveyRating : public ::testing::Test
{
protected:
    // Writes a recording by hand in the layout of a logger's download, makes a survey of it and
    // marks its hours. The figures expected in the tests all follow from these levels.
    void SetUp() override
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        ParamBlock b = DefaultParamBlock();
        b.startTime = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 7, 0, 0));
        b.intervalValue = 1;
        // Unit 1 counts in minutes, so 240 records make four hours.
        b.intervalUnit = 1;
        b.testRecords = 240;
        b.sampleSpeed = 1;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
        // Levels are in tenths of a decibel, two bytes each: 400 is 40.0 dB.
        std::vector<std::uint16_t> raw(240);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const std::size_t hour = i / 60, minute = i % 60;
            // The six louder minutes are a tenth of the first hour. LA90 is the level exceeded for
            // 90 % of the time, so they do not lift it above 40.0.
            raw[i] = hour == 0 ? (minute < 6 ? 500 : 400) : hour == 1 ? 420 : hour == 2 ? 500 : minute < 30 ? 550 : 450;
        }
        std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw.data(), raw.size() * 2);
        const QString recording = dir.filePath("a.WRec");
        ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, recording, buffer));
        survey = dir.filePath("s.WSur");
        ASSERT_EQ(RunCli({"survey", "new", survey, recording}).status, 0);
        Mark("07:00", "09:00", "--residual");
        // This is mark 2, after the residual mark 1. A test further down removes it by that
        // number, so the order of these two calls matters.
        Mark("09:00", "11:00", "--specific");
    }
    // Times are given as hours and minutes, the seconds being added here. The reason follows the
    // kind as its value; with nullptr no argument is added, as for the kinds used without one.
    void Mark(const char *from, const char *to, const char *kind, const char *reason = nullptr)
    {
        QStringList args = {"survey", "mark", survey, "--from", QStringLiteral("2026-03-01 %1:00").arg(from), "--to",
                            QStringLiteral("2026-03-01 %1:00").arg(to), kind};
        if (reason)
            args << reason;
        const CliResult r = RunCli(args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    // Gives an empty object when stats prints no rating, so a missing rating shows up as failed
    // comparisons in the caller and not as a crash.
    QJsonObject Rating()
    {
        const CliResult r = RunCli({"stats", survey, "--json"});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return ParseJson(r)["rating"].toObject();
    }

    QTemporaryDir dir;
    QString survey;
};

TEST_F(SurveyRating, FiguresInJsonWithStoredCorrections)
{
    ASSERT_EQ(RunCli({"survey", "rating", survey, "--tonal", "2", "--impulsive", "3"}).status, 0);
    const QJsonObject r = Rating();
    EXPECT_DOUBLE_EQ(r["background"].toDouble(), 41.0);
    const QJsonObject values = r["backgroundValues"].toObject();
    // Only the two residual hours count towards the background. With two values the median is
    // their mean: (40 + 42) / 2 = 41.
    EXPECT_EQ(values["count"].toInt(), 2);
    EXPECT_DOUBLE_EQ(values["min"].toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(values["median"].toDouble(), 41.0);
    EXPECT_DOUBLE_EQ(values["max"].toDouble(), 42.0);
    const QJsonArray intervals = values["intervals"].toArray();
    ASSERT_EQ(intervals.size(), 2);
    EXPECT_EQ(intervals[0].toObject()["start"].toString(), "01/03/26 07:00:00");
    EXPECT_EQ(intervals[0].toObject()["seconds"].toInt(), 3600);
    EXPECT_DOUBLE_EQ(r["specific"].toDouble(), 52.4);
    // The specific level is that of the highest interval and not a mean over the span: 10:00 has
    // 52.4 and 09:00 has 50.0.
    EXPECT_EQ(r["specificInterval"].toObject()["start"].toString(), "01/03/26 10:00:00");
    const QJsonObject c = r["corrections"].toObject();
    EXPECT_EQ(c["tonal"].toInt(), 2);
    EXPECT_EQ(c["impulsive"].toInt(), 3);
    EXPECT_EQ(c["total"].toInt(), 5);
    // Specific level plus corrections: 52.4 + 2 + 3 = 57.4. The difference is then taken from the
    // background: 57.4 - 41.0 = 16.4.
    EXPECT_DOUBLE_EQ(r["rating"].toDouble(), 57.4);
    EXPECT_DOUBLE_EQ(r["difference"].toDouble(), 16.4);
    EXPECT_EQ(r["estimate"].toString(), "likely an indication of a significant adverse impact, depending on the context");
}

TEST_F(SurveyRating, ExclusionsLeaveReadingsOutOfTheRating)
{
    // 10:00 to 10:30 excluded: the hour is half covered, so it counts, at 45; the highest is 09:00's 50.
    Mark("10:00", "10:30", "--exclude", "works");
    const QJsonObject r = Rating();
    EXPECT_DOUBLE_EQ(r["specific"].toDouble(), 50.0);
    EXPECT_EQ(r["specificInterval"].toObject()["start"].toString(), "01/03/26 09:00:00");
    // No corrections are stored here, so the rating is the specific level: 50.0 - 41.0 = 9.0. That
    // falls in a milder wording than the 11.4 and 16.4 of the other tests.
    EXPECT_DOUBLE_EQ(r["difference"].toDouble(), 9.0);
    EXPECT_EQ(r["estimate"].toString(), "likely an indication of an adverse impact, depending on the context");
}

TEST_F(SurveyRating, TextAndNoRatingWithoutBothKinds)
{
    const CliResult r = RunCli({"stats", survey});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Without corrections the rating level equals the specific level, and the difference is 52.4 -
    // 41.0 = 11.4. The last string is a row of the interval table: start, seconds and level,
    // separated by tabs.
    for (const char *want : {"Background (LA90, median of 2 intervals): 41.0 dB (min 40.0 dB, max 42.0 dB)",
                             "Specific (LAeq, highest interval, from 01/03/26 10:00:00 for 3600 s): 52.4 dB",
                             "Corrections: tonal 0, impulsive 0, intermittent 0, other 0 (0 dB)", "Rating Level: 52.4 dB",
                             "Difference: 11.4 dB: likely an indication of a significant adverse impact",
                             "01/03/26 08:00:00\t3600\t42.0"})
        EXPECT_TRUE(r.out.contains(QLatin1String(want))) << want << "\n" << r.out.toStdString();
    // A survey without specific spans has nothing to rate.
    ASSERT_EQ(RunCli({"survey", "unmark", survey, "2"}).status, 0);
    const CliResult none = RunCli({"stats", survey, "--json"});
    ASSERT_EQ(none.status, 0);
    // The key is left out altogether, not written with an empty object.
    EXPECT_FALSE(ParseJson(none).contains("rating"));
}

TEST_F(SurveyRating, RatingCommandKeepsWhatIsNotGivenAndRefusesWhatTheMethodDoesNot)
{
    ASSERT_EQ(RunCli({"survey", "rating", survey, "--tonal", "4"}).status, 0);
    // Names one correction only. The tonal 4 stored by the command before has to survive, so the
    // command changes the stored set and does not replace it.
    const CliResult r = RunCli({"survey", "rating", survey, "--other", "3"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "tonal=4,impulsive=0,intermittent=0,other=3\n");
    // Without options the command prints what is stored and changes nothing.
    EXPECT_EQ(RunCli({"survey", "rating", survey}).out, "tonal=4,impulsive=0,intermittent=0,other=3\n");
    // Each correction has its own permitted values: 3 is refused for tonal though it was accepted
    // for other just above. The last row is not a number at all.
    const struct {
        const char *option, *value;
    } bad[] = {{"--tonal", "3"}, {"--impulsive", "2"}, {"--intermittent", "1"}, {"--other", "6"}, {"--tonal", "x"}};
    for (const auto &b : bad) {
        const CliResult refused = RunCli({"survey", "rating", survey, b.option, b.value});
        EXPECT_EQ(refused.status, 2) << b.option << ' ' << b.value;
    }
    // 4 + 3 = 7: the refused commands have left the stored values as they were.
    EXPECT_EQ(Rating()["corrections"].toObject()["total"].toInt(), 7);
}

TEST_F(SurveyRating, StoredLimitsUsedAndCommandLineWins)
{
    ASSERT_EQ(RunCli({"survey", "limits", survey, "--limits", "day=45"}).status, 0);
    const CliResult stored = RunCli({"stats", survey, "--json"});
    ASSERT_EQ(stored.status, 0) << stored.err.toStdString();
    const QJsonArray periods = ParseJson(stored)["assessment"].toObject()["periods"].toArray();
    // One period, as the recording lies wholly in the day and the only limit stored is the day's.
    ASSERT_EQ(periods.size(), 1);
    EXPECT_DOUBLE_EQ(periods[0].toObject()["limit"].toDouble(), 45.0);
    // The stored 45 is still in the survey; the 60 given here takes its place for this run.
    const CliResult given = RunCli({"stats", survey, "--json", "--limits", "day=60"});
    EXPECT_DOUBLE_EQ(ParseJson(given)["assessment"].toObject()["periods"].toArray()[0].toObject()["limit"].toDouble(), 60.0);
    EXPECT_EQ(RunCli({"survey", "limits", survey, "--limits", "day=300"}).status, 2);
    // Unlike survey rating, survey limits without its option is an error and does not print what
    // is stored.
    EXPECT_EQ(RunCli({"survey", "limits", survey}).status, 2);
}

// The occupational rules the desktop program keeps in a survey are the companion's too.
TEST_F(SurveyRating, StoredOccupationalRulesAreShown)
{
    // Checked before anything is stored, so that the key found at the end can only come from the
    // setting.
    EXPECT_FALSE(ParseJson(RunCli({"stats", survey, "--json"})).contains("occupational"));
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(survey));
    ASSERT_TRUE(writer.SetSetting("occupational", "niosh"));
    // The writer is closed before the command opens the same survey, so that the command meets a
    // finished file.
    writer.Close();
    const CliResult r = RunCli({"stats", survey, "--json"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(ParseJson(r)["occupational"].toObject().contains("niosh"));
}

TEST_F(SurveyRating, StoredSettingThatDoesNotReadIsSaidAndLeftOut)
{
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(survey));
    // SetSetting takes the text as it is, without checking what it means, which is how values that
    // the commands would refuse get into the survey here.
    ASSERT_TRUE(writer.SetSetting("corrections", "tonal=5"));
    ASSERT_TRUE(writer.SetSetting("limits", "day=loud"));
    writer.Close();
    const CliResult r = RunCli({"stats", survey, "--json"});
    // A setting that cannot be read does not fail the run: it is reported on standard error and
    // the figures are still printed.
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains("stored corrections 'tonal=5' do not read")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("stored limits 'day=loud' do not read")) << r.err.toStdString();
    const QJsonObject o = ParseJson(r);
    EXPECT_FALSE(o.contains("assessment"));
    // The rating itself remains, worked out with no corrections, whereas the assessment, which
    // needs its limits, is gone.
    EXPECT_EQ(o["rating"].toObject()["corrections"].toObject()["total"].toInt(), 0);
}

TEST_F(SurveyRating, ShowListsTheStoredSettingsInTextAndJson)
{
    const QJsonObject none = ParseJson(RunCli({"survey", "show", survey, "--json"}));
    // A survey without settings still has the object, only empty, so a reader need not test for
    // the key.
    ASSERT_TRUE(none["settings"].isObject());
    EXPECT_TRUE(none["settings"].toObject().isEmpty());
    ASSERT_EQ(RunCli({"survey", "limits", survey, "--limits", "day=45,nightmax=60.5"}).status, 0);
    ASSERT_EQ(RunCli({"survey", "rating", survey, "--tonal", "2"}).status, 0);
    const QJsonObject settings = ParseJson(RunCli({"survey", "show", survey, "--json"}))["settings"].toObject();
    EXPECT_EQ(settings.size(), 2);
    // Limits are stored in one fixed form and not as typed: 45 comes back as 45.0. The corrections
    // likewise name all four kinds, with 0 for those not given.
    EXPECT_EQ(settings["limits"].toString(), "day=45.0,nightmax=60.5");
    EXPECT_EQ(settings["corrections"].toString(), "tonal=2,impulsive=0,intermittent=0,other=0");
    const CliResult text = RunCli({"survey", "show", survey});
    ASSERT_EQ(text.status, 0);
    // Listed by key and not in the order stored: the limits were set first, yet corrections comes
    // before them. endsWith also requires the settings to be the last section.
    EXPECT_TRUE(text.out.endsWith("Settings: 2\nKey\tValue\ncorrections\ttonal=2,impulsive=0,intermittent=0,other=0\n"
                                  "limits\tday=45.0,nightmax=60.5\n"))
        << text.out.toStdString();
    EXPECT_TRUE(text.err.isEmpty());
    // One that does not read is listed as stored and said, as stats says it.
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(survey));
    ASSERT_TRUE(writer.SetSetting("occupational", "peak"));
    writer.Close();
    const CliResult bad = RunCli({"survey", "show", survey, "--json"});
    ASSERT_EQ(bad.status, 0);
    EXPECT_EQ(ParseJson(bad)["settings"].toObject()["occupational"].toString(), "peak");
    // The message opens with the name of the command, and the status above is still 0.
    EXPECT_TRUE(bad.err.contains("survey show: the stored occupational 'peak' do not read")) << bad.err.toStdString();
}

TEST_F(SurveyRating, ReportHasTheRating)
{
    // The same corrections as in the JSON test, so the report has to arrive at the same 57.4 and
    // 16.4.
    ASSERT_EQ(RunCli({"survey", "rating", survey, "--tonal", "2", "--impulsive", "3"}).status, 0);
    const QString pdf = dir.filePath("r.pdf");
    const CliResult r = RunCli({"report", survey, "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Collapsing the white space lets a label, its figure and its remark be searched as one
    // phrase, wherever the page places the columns.
    const QString text = PdfText(pdf).simplified();
    // The report gives the interval as 60 min where the text of stats says 3600 s, so the two sets
    // of strings cannot be shared.
    for (const char *want : {"Rating against background", "Background LA90 41.0 dB median of 2 intervals, 40.0 to 42.0",
                             "Specific LAeq 52.4 dB highest interval, 01/03/26 10:00:00 for 60 min",
                             "Corrections 5.0 dB tonal 2, impulsive 3, intermittent 0, other 0", "Rating level 57.4 dB",
                             "Difference 16.4 dB likely an indication of a significant adverse impact"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
}

} // namespace
