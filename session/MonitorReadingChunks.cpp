#include "MonitorReadingChunks.h"

#include "MonitorRowCheck.h"
#include "MonitorSchemaCheck.h"
#include "SqliteDatabase.h"
#include "SqliteReadLimits.h"
#include "SqliteReadTransaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

// One connection of its own, used by one reader thread alone once started.
struct MonitorReadingChunks::Reader {
    Reader() : transaction(db) {}
    // Declared in the order they are made; they go in the reverse one.
    SqliteDatabase db;
    SqliteReadLimits limits;
    SqliteReadTransaction transaction;
    SqliteStatement select;
};

MonitorReadingChunks::MonitorReadingChunks() = default;
MonitorReadingChunks::~MonitorReadingChunks() { Stop(); }

std::int64_t MonitorReadingChunks::ChunkFrom(std::int64_t k) const
{
    // The first chunk takes every id below it too, the last every id above: a row the checks
    // refuse (an id below 1) is then read where one connection reads it, first.
    return k == 0 ? std::numeric_limits<std::int64_t>::min() : 1 + k * m_chunkRows;
}

std::int64_t MonitorReadingChunks::ChunkTo(std::int64_t k) const
{
    return k == m_chunks - 1 ? std::numeric_limits<std::int64_t>::max() : (k + 1) * m_chunkRows;
}

bool MonitorReadingChunks::Start(const QString &path, std::int64_t lastId, std::int64_t fileBytes, int connections,
                                 std::int64_t chunkRows)
{
    Stop();
    m_chunkRows = std::max<std::int64_t>(chunkRows, 1);
    m_chunks = std::max<std::int64_t>(1, lastId / m_chunkRows + (lastId % m_chunkRows != 0 ? 1 : 0));
    m_nextToRead = m_nextToHand = 0;
    m_ready.clear();
    m_stop = m_ended = false;
    // A library built for one thread alone cannot have its connections used on several.
    if (sqlite3_threadsafe() == 0)
        return false;
    for (int i = 0; i < connections; ++i) {
        auto reader = std::make_unique<Reader>();
        // Each connection is set up as the caller's own was: the same limits, its own budget,
        // the schema checked again in what it reads.
        if (reader->db.Open(path, SqliteDatabase::Mode::Immutable) != 0 || !reader->limits.Apply(reader->db.Handle()))
            break;
        reader->limits.StartRead(fileBytes);
        // Each reads its ids once, in order: a small page cache serves it as well as a large one.
        if (reader->db.Exec("PRAGMA cache_size=-256") != 0 || !reader->transaction.Begin()
            || !MonitorSchemaCheck::Difference(reader->db, MonitorSchemaCheck::Scope::All).isEmpty())
            break;
        reader->select = reader->db.Prepare(MonitorRowCheck::kSelectReadingsBetween);
        if (!reader->select.Ok())
            break;
        m_readers.push_back(std::move(reader));
    }
    m_window = std::max<std::int64_t>(2 * std::int64_t(m_readers.size()), 1);
    for (const std::unique_ptr<Reader> &reader : m_readers) {
        try {
            m_threads.emplace_back(&MonitorReadingChunks::Read, this, std::ref(*reader));
        } catch (const std::system_error &) {
            break; // the readers started share the chunks
        }
    }
    if (m_threads.empty()) {
        m_readers.clear();
        return false;
    }
    return true;
}

void MonitorReadingChunks::Read(Reader &reader)
{
    for (;;) {
        std::int64_t k = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] {
                return m_stop || m_nextToRead >= m_chunks || m_nextToRead < m_nextToHand + m_window;
            });
            if (m_stop || m_nextToRead >= m_chunks)
                return;
            k = m_nextToRead++;
            if (std::int64_t(m_ready.size()) <= k - m_nextToHand)
                m_ready.resize(std::size_t(k - m_nextToHand + 1));
        }
        Chunk chunk;
        SqliteStatement &select = reader.select;
        select.Reset();
        if (!select.Bind(1, ChunkFrom(k)) || !select.Bind(2, ChunkTo(k))) {
            chunk.failed = true;
            chunk.fault = reader.db.ErrorText();
        } else {
            chunk.rows.reserve(std::size_t(m_chunkRows));
            MonitorRowCheck::ReadingValues row{};
            SqliteStatement::StepResult step;
            while ((step = select.Step()) == SqliteStatement::StepResult::Row) {
                if (QString fault = MonitorRowCheck::ReadingFault(select, row); !fault.isEmpty()) {
                    chunk.failed = true;
                    chunk.fault = std::move(fault);
                    break;
                }
                chunk.rows.push_back({row[0], row[1], std::uint16_t(row[3]), std::uint16_t(row[6]), std::uint16_t(row[7])});
            }
            if (step == SqliteStatement::StepResult::Failed) {
                chunk.failed = true;
                chunk.exhausted = reader.limits.Exhausted();
                if (!chunk.exhausted)
                    chunk.fault = reader.db.ErrorText();
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            Slot &slot = m_ready[std::size_t(k - m_nextToHand)];
            slot.chunk = std::move(chunk);
            slot.done = true;
        }
        m_changed.notify_all();
    }
}

bool MonitorReadingChunks::Next(Chunk &chunk)
{
    {
        std::unique_lock lock(m_mutex);
        if (m_threads.empty() || m_ended || m_nextToHand >= m_chunks)
            return false;
        m_changed.wait(lock, [this] { return !m_ready.empty() && m_ready.front().done; });
        chunk = std::move(m_ready.front().chunk);
        m_ready.pop_front();
        ++m_nextToHand;
        // Nothing after a bad row counts: the readers stop.
        if (chunk.failed)
            m_ended = m_stop = true;
    }
    m_changed.notify_all();
    return true;
}

void MonitorReadingChunks::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
    m_readers.clear();
    m_ready.clear();
}
