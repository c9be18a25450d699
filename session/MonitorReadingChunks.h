#pragma once
// The readings of a closed session (a file that does not change) read on several connections at
// once, in chunks of consecutive ids, and handed on in id order: a year at one reading a second
// is 31.5 million rows, and one connection spends most of the time in SQLite's own work a row.
//
// Every row gets the checks a read on one connection gives it (MonitorRowCheck), each connection
// its own budget (SqliteReadLimits) and its own check of the schema. A chunk that holds a bad
// row ends at it and says why; the chunks after it are not read further. Only a few chunks are
// read ahead of the one handed on, so the memory held is bounded whatever the file's size.
//
// Usage: Start, then Next until it gives false (at the end, or after a chunk that failed);
// the destructor stops the connections still reading and waits for them.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MonitorReadingChunks
{
public:
    // A reading's values as the record view keeps them, taken from a row that passed its checks.
    struct Row {
        std::int64_t id;
        std::int64_t pcMs;
        std::uint16_t tenths;
        std::uint16_t lowLimit;
        std::uint16_t highLimit;
    };
    struct Chunk {
        std::vector<Row> rows;
        bool failed = false; // it ends before its last id: see fault
        // Why: a bad row (MonitorRowCheck's words), SQLite's, or empty when the read ran past
        // its budget (exhausted).
        QString fault;
        bool exhausted = false;
    };

    MonitorReadingChunks();
    ~MonitorReadingChunks();
    MonitorReadingChunks(const MonitorReadingChunks &) = delete;
    MonitorReadingChunks &operator=(const MonitorReadingChunks &) = delete;

    // Starts up to `connections` readers of the session at path (as SQLite names it) over the
    // ids up to lastId, chunkRows ids a chunk, each with a budget for fileBytes. False when
    // not one could be started (nothing runs then; the caller reads on its own connection).
    bool Start(const QString &path, std::int64_t lastId, std::int64_t fileBytes, int connections,
               std::int64_t chunkRows);
    // The next chunk in id order; false when every chunk was handed on, or one that failed was.
    bool Next(Chunk &chunk);
    // Stops the readers and waits for them.
    void Stop();

private:
    struct Reader;
    void Read(Reader &reader);
    // The ids of chunk k: from (inclusive) and to (exclusive).
    std::int64_t ChunkFrom(std::int64_t k) const;
    std::int64_t ChunkTo(std::int64_t k) const;

    std::int64_t m_chunkRows = 1;
    std::int64_t m_chunks = 0;
    std::vector<std::unique_ptr<Reader>> m_readers;
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_nextToRead = 0;   // the next chunk a reader takes
    std::int64_t m_nextToHand = 0;   // the next chunk Next hands on
    std::int64_t m_window = 1;       // chunks read ahead of it, at most
    struct Slot {
        Chunk chunk;
        bool done = false;
    };
    std::deque<Slot> m_ready;        // chunks m_nextToHand ..., in order, as far as taken
    bool m_stop = false;
    bool m_ended = false;            // a failed chunk was handed on
};
