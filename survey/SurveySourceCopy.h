#pragma once
// A recording or a session about to be embedded in a survey, copied first into a folder of its
// own: the survey keeps exactly the bytes that were read and checked, even while the original
// grows. A session that still has its log (being written, or cut short) is copied as one
// consistent committed state through SQLite's backup interface; any other file byte for byte.

#include "RecordSet.h"
#include "SurveyContents.h"

#include <QString>
#include <QTemporaryDir>

struct SurveySourceCopy {
    QString path;          // the copy
    SurveySourceInfo info; // name, kind, snapshot, serial number, readings, first and last
    RecordSet header;      // its parameters and interval, without its records (for SurveyRefusal)
};

// Copies path into folder and reads the copy as the record view would; the line that says why
// not (empty on success). A survey is no source.
QString CopySurveySource(const QString &path, const QTemporaryDir &folder, SurveySourceCopy &copy);
