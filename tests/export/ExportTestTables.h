#pragma once
// Tables and helpers the export tests share.

#include "ExportTables.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A small export: two readings, and parameter texts with an apostrophe, a comma, quotes and
// characters beyond Latin-1.
inline ExportTables SmallTables()
{
    ExportTables t;
    t.parameters.titles = {"Record Parameters", "Content"};
    t.parameters.rows = {{"Address", "1"}, {"Test Name", "O'Brien, \"east\""}, {"Serial Number", "噪声-7"}};
    t.records.titles = {"Record", "Time", "Noise(dB)"};
    t.records.rows = {{"1", "01/03/26 08:00:00", "52.4"}, {"2", "01/03/26 08:01:00", "60.0"}};
    return t;
}

inline QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
