#pragma once
// One or several record files taken as one survey, for the commands that sum up or draw
// readings (stats, plot, report), and the assessment periods option they share.

#include "AssessmentPeriods.h"
#include "RecordBrowse.h"
#include "SurveyReadings.h"

#include "SurveyContents.h"

#include <QString>
#include <QStringList>
#include <optional>

// Reads the record files and merges the readings range keeps. CliStatus::kOk; kFailed after
// "File:<path>" / "Can not be opened!" for the first file that cannot be read; kUsage after the
// line that refuses recordings that cannot be summed up as one ("Recordings differ in
// weighting: A and C").
// A survey file (.WSur) is given alone: its sources are read (each checked against its
// SHA-256), merged on the PC's clock, and its contents go to contents when asked for; a survey
// among other files is a bad command line.
int LoadSurvey(const QStringList &paths, const BrowseRange &range, SurveyReadings &survey,
               std::optional<SurveyContents> *contents = nullptr);

// Whether args[i] is --periods. If so its value args[i + 1] ("D,E,N", the hours the day, evening
// and night start) is read into periods and i moves onto it; error gets the line to show
// ("<command>: ...") when the value is missing or bad, and is left empty otherwise.
bool TakePeriodsOption(const QStringList &args, qsizetype &i, AssessmentPeriods &periods, const QString &command,
                       QString &error);
