#pragma once
// The recent-file list: the last record files opened or saved, newest first, kept in the
// settings store beside the program's own settings (group "Recent File List", keys File1..).

#include <QStringList>

class QSettings;

class RecentFileList
{
public:
    static constexpr int kMaxEntries = 8;

    // Puts path first; an entry for the same file moves up instead of appearing twice, and the
    // oldest entry falls off a full list.
    void Add(const QString &path);
    // Removes entry index (0 = newest); out-of-range indices are ignored.
    void Remove(int index);
    const QStringList &Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }

    void Load(const QSettings &store);
    void Save(QSettings &store) const;

    // Menu text of entry index: "&1 path" .. "&8 path".
    static QString MenuText(int index, const QString &path);

private:
    QStringList m_entries;
};
