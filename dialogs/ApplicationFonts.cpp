/*
 * Hands the font files of each listed folder to Qt and counts the files it takes.
 */
#include "ApplicationFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

int RegisterShippedFonts()
{
    QStringList folders = qEnvironmentVariable("ORVELIN_FONTS").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    if (folders.isEmpty())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
    int registered = 0;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
        // Qt returns -1 for a file it cannot load, which is passed over; a collection adds one,
        // however many faces it holds.
        for (const QString &file : files)
            if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
                ++registered;
    }
    return registered;
}
