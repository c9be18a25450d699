// A survey's assessment settings kept in its settings table: stored in one change, read back by
// the reader's rules (and so by `survey show` and stats), cleared limits stored as none.

#include "SurveyAssessmentStore.h"
#include "SurveyFile.h"
#include "SurveyWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");

TEST(SurveyAssessmentStore, SettingsGoIntoTheTableAndComeBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.WSur"));
    ASSERT_EQ(SurveyWriter::Create(path, {}, {kSample}), QString());
    SurveyAssessmentStore store(path);
    AssessmentSettings read;
    QStringList problems;
    QString why;
    ASSERT_TRUE(store.Load(read, &problems, &why)) << why.toStdString();
    EXPECT_EQ(read, AssessmentSettings{}); // a new survey keeps none

    AssessmentSettings kept;
    kept.limits = ParsePeriodLimits(QStringLiteral("day=55,night=45,nightmax=60"));
    kept.corrections = RatingCorrections{4, 3, 0, 0};
    kept.occupational = OccupationalRuleSet{false, false, true, true};
    ASSERT_TRUE(store.Store(kept, &why)) << why.toStdString();
    ASSERT_TRUE(store.Load(read, &problems, &why));
    EXPECT_EQ(read, kept);
    EXPECT_TRUE(problems.isEmpty());
    // The table holds the companion's own forms.
    SurveyFile survey;
    ASSERT_TRUE(survey.Open(path));
    EXPECT_EQ(survey.Contents().settings,
              (std::vector<std::pair<QString, QString>>{{"corrections", "tonal=4,impulsive=3,intermittent=0,other=0"},
                                                        {"limits", "day=55.0,night=45.0,nightmax=60.0"},
                                                        {"occupational", "niosh,lex8h"}}));
    survey.Close();

    // Limits cleared stay cleared.
    kept.limits.reset();
    ASSERT_TRUE(store.Store(kept, &why));
    ASSERT_TRUE(store.Load(read, &problems, &why));
    EXPECT_FALSE(read.limits);
    EXPECT_EQ(read.corrections, kept.corrections);
}

TEST(SurveyAssessmentStore, NoSurveyNoSettingsAndNothingWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.WSur"));
    SurveyAssessmentStore store(path);
    AssessmentSettings read;
    QString why;
    EXPECT_FALSE(store.Load(read, nullptr, &why));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    EXPECT_FALSE(store.Store(AssessmentSettings{}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // A recording is no survey: refused, and its bytes left as they were.
    const QString copy = dir.filePath(QStringLiteral("Sample.WRec"));
    ASSERT_TRUE(QFile::copy(kSample, copy));
    SurveyAssessmentStore recording(copy);
    EXPECT_FALSE(recording.Store(AssessmentSettings{}, &why));
    QFile a(kSample), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

} // namespace
