/*
 * Scans the given folder afresh on each call and merges the LEDs of several keyboards into one
 * state per lock.
 */
#include "KeyLocks.h"

#include <QDir>
#include <QFile>

namespace {

bool LedLit(const QString &ledDir)
{
    QFile file(ledDir + QLatin1String("/brightness"));
    // An unreadable file counts as unlit, as does content that is not a number, for which toInt()
    // gives 0.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll().trimmed().toInt() > 0;
}

} // namespace

KeyLockStates ReadKeyLocks(const QString &ledsRoot)
{
    KeyLockStates states;
    const QDir dir(ledsRoot);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        bool *lock = name.endsWith(QLatin1String("::capslock"))     ? &states.caps
                     : name.endsWith(QLatin1String("::numlock"))    ? &states.num
                     : name.endsWith(QLatin1String("::scrolllock")) ? &states.scroll
                                                                    : nullptr;
        // Once one keyboard shows a lock lit, a dark LED on another cannot clear it.
        if (lock != nullptr && !*lock)
            *lock = LedLit(dir.filePath(name));
    }
    return states;
}
