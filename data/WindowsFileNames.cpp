#include "WindowsFileNames.h"

#include <QStringList>

namespace {

bool IsSlash(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// The device a last part names, as Windows reads it: a trailing run of dots and spaces is
// dropped, then everything from the first dot, then the spaces before it.
QString DeviceStem(const QString &part)
{
    QString stem = part;
    while (!stem.isEmpty() && (stem.back() == QLatin1Char('.') || stem.back() == QLatin1Char(' ')))
        stem.chop(1);
    if (const qsizetype dot = stem.indexOf(QLatin1Char('.')); dot >= 0)
        stem.truncate(dot);
    while (!stem.isEmpty() && stem.back() == QLatin1Char(' '))
        stem.chop(1);
    return stem.toUpper();
}

bool IsDeviceStem(const QString &stem)
{
    static const QStringList kNames = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (kNames.contains(stem))
        return true;
    if (stem.size() != 4 || !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar digit = stem.at(3);
    // ISO 8859-1's superscript digits count as digits in these names.
    return (digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) || digit == QChar(0x00B9) || digit == QChar(0x00B2)
           || digit == QChar(0x00B3);
}

} // namespace

WindowsNameKind WindowsNameKindOf(const QString &path)
{
    if (path.size() >= 4 && IsSlash(path.at(0)) && IsSlash(path.at(1))
        && (path.at(2) == QLatin1Char('.') || path.at(2) == QLatin1Char('?')) && IsSlash(path.at(3)))
        return WindowsNameKind::DevicePath;
    // NT's own namespace, \??\, reaches devices as well.
    if (path.startsWith(QLatin1String("\\??\\")))
        return WindowsNameKind::DevicePath;
    const bool drive = path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()
                       && path.at(0).unicode() < 0x80;
    if (path.indexOf(QLatin1Char(':'), drive ? 2 : 0) >= 0)
        return WindowsNameKind::Stream;
    qsizetype start = drive ? 2 : 0;
    for (qsizetype i = start; i < path.size(); ++i)
        if (IsSlash(path.at(i)))
            start = i + 1;
    return IsDeviceStem(DeviceStem(path.mid(start))) ? WindowsNameKind::DeviceName : WindowsNameKind::File;
}
