#pragma once
// What a replay takes from a trace in the trace's order: for each distinct request (its
// ReplayKey) the queue of what the trace recorded for it, and plain queues (the opens, the
// set-up reports). Both replays (the bridge's calls, the HID reports) take their answers so:
// each from the front, once, none when the queue has run out.

#include <QByteArray>
#include <deque>
#include <map>
#include <optional>
#include <utility>

// The front of a queue, taken from it; none when it is empty.
template <typename T>
std::optional<T> TakeFront(std::deque<T> &queue)
{
    if (queue.empty())
        return std::nullopt;
    T item = std::move(queue.front());
    queue.pop_front();
    return item;
}

template <typename T>
class ReplayQueues
{
public:
    // The queue of a request, made empty when the trace had none for it yet.
    std::deque<T> &Of(const QByteArray &key) { return m_queues[key]; }
    // The next answer to a request; none when its queue is empty or the trace never held it.
    std::optional<T> Take(const QByteArray &key)
    {
        const auto it = m_queues.find(key);
        return it == m_queues.end() ? std::nullopt : TakeFront(it->second);
    }

private:
    std::map<QByteArray, std::deque<T>> m_queues;
};
