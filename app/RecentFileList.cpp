/*
 * Keeps the list in memory, newest first; Add() and Remove() leave the settings alone, so a change
 * lasts beyond the program only after Save().
 */
#include "RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QLatin1String kGroup("Recent File List");

QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// Two paths name the same file when they are equal once made absolute and clean.
bool SameFile(const QString &a, const QString &b)
{
    // Compares text after resolving "." and "..", so a symbolic link and its target count as two
    // files.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

void RecentFileList::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    m_entries.removeIf([&](const QString &entry) { return SameFile(entry, path); });
    m_entries.prepend(path);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void RecentFileList::Load(const QSettings &store)
{
    m_entries.clear();
    for (int i = 0; i < kMaxEntries; ++i) {
        const QString path = store.value(kGroup + QLatin1Char('/') + EntryKey(i)).toString();
        // Missing keys are skipped and later entries close up.
        if (!path.isEmpty())
            m_entries.append(path);
    }
}

void RecentFileList::Save(QSettings &store) const
{
    // Clears the group first: otherwise a list shortened from 5 to 3 would leave File4 and File5
    // for the next Load().
    store.remove(kGroup);
    for (int i = 0; i < m_entries.size(); ++i)
        store.setValue(kGroup + QLatin1Char('/') + EntryKey(i), m_entries.at(i));
    store.sync();
}

QString RecentFileList::MenuText(int index, const QString &path)
{
    QString shown = QDir::toNativeSeparators(path);
    // A doubled ampersand shows as one in a menu, where a single one would mark a shortcut letter.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The path goes in last, so a "%1" within a file name is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
