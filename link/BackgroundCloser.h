#pragma once
// Closes what may take long to close (a device with a write the kernel has not ended yet) on a
// thread of its own, so the caller goes on at once. Wait, and the destructor, return once every
// close handed over has ended.

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

class BackgroundCloser
{
public:
    BackgroundCloser() = default;
    ~BackgroundCloser() { Wait(); }
    BackgroundCloser(const BackgroundCloser &) = delete;
    BackgroundCloser &operator=(const BackgroundCloser &) = delete;

    // Runs close() on a thread of its own; here and now when no thread can be started.
    template <class Close>
    void Hand(Close &&close)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_closing, [](const std::future<void> &f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        const auto task = std::make_shared<std::packaged_task<void()>>(std::forward<Close>(close));
        m_closing.push_back(task->get_future());
        try {
            std::thread([task] { (*task)(); }).detach();
        } catch (const std::system_error &) {
            (*task)();
        }
    }

    void Wait()
    {
        std::vector<std::future<void>> closing;
        {
            std::lock_guard lock(m_mutex);
            closing.swap(m_closing);
        }
        for (std::future<void> &f : closing)
            f.wait();
    }

    // Closes handed over and not yet seen to have ended.
    std::size_t Pending()
    {
        std::lock_guard lock(m_mutex);
        return static_cast<std::size_t>(std::count_if(m_closing.begin(), m_closing.end(), [](const std::future<void> &f) {
            return f.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        }));
    }

private:
    std::mutex m_mutex;
    std::vector<std::future<void>> m_closing;
};
