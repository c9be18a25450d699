#pragma once
// The episodes above the high limit that stats --json lists, kept in a file of the system's
// temporary folder as they close rather than in memory: a year at 1 s may hold millions. The
// file is the program's own scratch, removed when this goes; it is read back in order, in
// chunks, to print them.

#include "NoiseStats.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <functional>

class StatsEpisodeSpill
{
public:
    // Makes the file; false (ErrorText() says why) when it cannot be made.
    bool Open();
    // Keeps the episode; a failed write is told by Finish.
    void Add(const NoiseEpisode &episode);
    // Writes what is still held; false when any write failed.
    bool Finish();
    // Gives every episode kept, in the order they came; false when the file cannot be read back
    // whole.
    bool ForEach(const std::function<void(const NoiseEpisode &)> &take);
    QString ErrorText() const { return m_error; }

private:
    bool Flush();

    QTemporaryFile m_file;
    QByteArray m_buffer;
    qint64 m_count = 0;
    bool m_failed = false;
    QString m_error;
};
