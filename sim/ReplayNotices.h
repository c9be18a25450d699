#pragma once
// The device notices of a replayed trace, and whether its cable is in: each notice comes when
// the replay has answered as many requests as the trace had when the notice came, so a pull
// lands between the same two exchanges as in the recorded run. A removal cuts the handles of
// the replay; an arrival lets opens through again (as the trace's opens say).
//
// The watcher (ReplayDeviceWatcher) hears each notice through its listener. Thread-safe.

#include <QString>
#include <deque>
#include <functional>
#include <mutex>

class ReplayNotices
{
public:
    struct Notice {
        long long after; // requests answered before it
        bool arrival;
        QString path;
    };
    using Listener = std::function<void(bool arrival, const QString &path)>;

    void Add(Notice notice) { m_pending.push_back(std::move(notice)); }
    bool Empty() const { return m_pending.empty(); }

    // requests: the replay has answered this many. Tells the listener of every notice due.
    void Reach(long long requests);
    // Changes with every removal, so a handle knows it has been cut.
    int Generation() const;

    void SetListener(Listener listener);

private:
    mutable std::mutex m_mutex;
    std::deque<Notice> m_pending;
    int m_generation = 0;
    std::mutex m_listenerMutex; // held while the listener is told, so replacing it waits
    Listener m_listener;
};
