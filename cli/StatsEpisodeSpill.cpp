/*
 * Gathers episodes as fixed-size records in memory, writes them to a temporary file a chunk at a
 * time, and reads them back in order for a callback. Open comes first, then the Add calls, then
 * Finish, and ForEach last, as it sees only what has been written out. A failed write sticks:
 * m_failed stays set, later episodes are dropped, and both Finish and ForEach return false.
 */
#include "StatsEpisodeSpill.h"

#include <QDir>
#include <algorithm>
#include <cstring>

namespace {

// An episode as it is kept: its start and seconds, then its loudest level.
constexpr qsizetype kEpisodeBytes = 2 * sizeof(std::int64_t) + sizeof(float);
// Bytes gathered before each write and read at a time.
constexpr qsizetype kChunk = kEpisodeBytes * 4096;

} // namespace

bool StatsEpisodeSpill::Open()
{
    m_file.setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("orvelin-episodes-XXXXXX")));
    if (!m_file.open()) {
        m_error = m_file.errorString();
        return false;
    }
    m_buffer.reserve(kChunk);
    return true;
}

void StatsEpisodeSpill::Add(const NoiseEpisode &episode)
{
    char bytes[kEpisodeBytes];
    // Copied field by field, so no padding of NoiseEpisode reaches the file; lmax sits at byte 16,
    // after two 64-bit slots.
    std::memcpy(bytes, &episode.start, sizeof episode.start);
    std::memcpy(bytes + sizeof episode.start, &episode.seconds, sizeof episode.seconds);
    std::memcpy(bytes + 2 * sizeof(std::int64_t), &episode.lmax, sizeof episode.lmax);
    m_buffer.append(bytes, kEpisodeBytes);
    ++m_count;
    if (m_buffer.size() >= kChunk)
        Flush();
}

bool StatsEpisodeSpill::Flush()
{
    // After a failure nothing more is written, yet the buffer is still cleared below, so memory
    // stays bounded however many episodes follow.
    if (!m_failed && !m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size()) {
        m_failed = true;
        m_error = m_file.errorString();
    }
    m_buffer.clear();
    return !m_failed;
}

bool StatsEpisodeSpill::Finish()
{
    if (!Flush())
        return false;
    if (!m_file.flush()) {
        m_failed = true;
        m_error = m_file.errorString();
    }
    return !m_failed;
}

bool StatsEpisodeSpill::ForEach(const std::function<void(const NoiseEpisode &)> &take)
{
    if (m_failed || !m_file.seek(0))
        return false;
    // The file is ours, but it is read as any file is: no more than was written, whole episodes.
    qint64 left = m_count;
    while (left > 0) {
        // The last chunk may be shorter: 10000 episodes are read as 4096, 4096 and 1808.
        const qint64 episodes = std::min<qint64>(left, kChunk / kEpisodeBytes);
        const QByteArray bytes = m_file.read(episodes * kEpisodeBytes);
        if (bytes.size() != episodes * kEpisodeBytes) {
            m_error = m_file.errorString();
            return false;
        }
        for (qint64 e = 0; e < episodes; ++e) {
            const char *at = bytes.constData() + e * kEpisodeBytes;
            NoiseEpisode episode;
            std::memcpy(&episode.start, at, sizeof episode.start);
            std::memcpy(&episode.seconds, at + sizeof episode.start, sizeof episode.seconds);
            std::memcpy(&episode.lmax, at + 2 * sizeof(std::int64_t), sizeof episode.lmax);
            take(episode);
        }
        left -= episodes;
    }
    return true;
}
