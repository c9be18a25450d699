#pragma once
// What the Survey Details dialog holds apart from its widgets: a field check and a span of
// conditions as typed (times as local YYYY-MM-DD HH:MM:SS by the companion's rules, levels to
// a tenth) read into what the survey keeps or refused with the reason, the drift of the checks
// as the dialog shows it, the rows of its tables, and which facts an edit changed.

#include "SurveyContents.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct SurveyCheckEntry {
    QString time;
    QString calibrator;
    QString reference; // dB
    QString reading;   // dB
};

struct SurveyConditionEntry {
    QString from;
    QString to;
    QString wind;        // m/s; empty for none
    bool rain = false;
    QString temperature; // degrees C; empty for none
    bool invalid = false;
    QString note;
};

// The check or conditions typed, or none with the line that says why in why.
std::optional<SurveyCheck> ReadCheckEntry(const SurveyCheckEntry &entry, QString &why);
std::optional<SurveyCondition> ReadConditionEntry(const SurveyConditionEntry &entry, QString &why);

struct SurveyDriftLine {
    QString text;
    bool warning = false; // the drift exceeds what the report accepts without a warning
};
SurveyDriftLine DriftLine(const std::vector<SurveyCheck> &checks);

// The tables' rows, one text a column, in the column order of the matching headers.
QStringList SourceHeaders();
QStringList SourceRow(const SurveySourceInfo &source);
QStringList CheckHeaders();
QStringList CheckRow(const SurveyCheck &check);
QStringList ConditionHeaders();
QStringList ConditionRow(const SurveyCondition &condition);

// The facts that differ between was and now, as the writer takes them; none when none differ.
std::vector<SurveyFactChange> FactChanges(const SurveyFacts &was, const SurveyFacts &now);
