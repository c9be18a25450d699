#pragma once
// A survey's sources read back as the record view reads each file: every source's bytes are
// taken out of the survey into a private folder, checked against their SHA-256 on the way (one
// that does not match is named and refused before anything reads it), then read by the record
// file's or the session's own reader.

#include "RecordSet.h"
#include "SurveyFile.h"

#include <QString>
#include <vector>

// Source n's bytes, checked, into the scratch file path (in a folder of the caller's); empty on
// success, else the line that says why.
QString ExtractSurveySource(SurveyFile &survey, std::int64_t n, const QString &path);

// The record sets of every source of an open survey, in its order, with their names; empty on
// success, else the line that says why (the source named).
QString ReadSurveySources(SurveyFile &survey, std::vector<RecordSet> &sets, std::vector<QString> &names);

// Takes source's bytes out of the survey into the file at path (in a private folder), checked
// against its SHA-256 on the way: empty when they are whole and match, else why not (the file is
// then removed). The readers that stream a survey take every source out so before reading any.
QString TakeOutSurveySource(SurveyFile &survey, const SurveySourceInfo &source, const QString &path);

// "Source N (name) of the survey cannot be read: reason".
QString SurveySourceUnreadable(const SurveySourceInfo &source, const QString &reason);
