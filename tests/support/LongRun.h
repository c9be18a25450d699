#pragma once
// Long runs (label "long"): the same work many times over, watching that the process does not
// grow. CI runs each at a short length; ORV_LONG=full runs the full one (scripts/test long),
// ORV_LONG=N the full one N times over (to tell slow growth from a one-off step).
//
// The figures: heap in use (what a leak or an ever-growing container shows as), resident memory
// (VmRSS) and open file descriptors. Heap in use is read from the allocator: glibc's mallinfo2,
// or under AddressSanitizer the sanitizer's own count, which leaves out the freed blocks its
// quarantine holds back (those inflate VmRSS by up to 256 MB, so under ASan VmRSS is printed
// but not judged).
// On Windows: the bytes of every busy block of the process's heaps, the working set and the
// count of open handles (a handle kept per round is the leak a descriptor is on Linux).

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <thread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#include <tlhelp32.h>
#include <vector>
#else
#include <dirent.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace LongRun {

// Heap growth a run may show after its warm-up round: allocator bins and Qt's caches settle
// in steps (the runs here grow by 70 kB at most, at four times their full length and then no
// more); a buffer kept per round (a download buffer is 128 kB) shows within two rounds.
inline constexpr long long kHeapAllowance = 192 * 1024;
// Resident memory may also grow by pages the allocator keeps mapped.
inline constexpr long long kRssAllowanceKb = 8 * 1024;
// Descriptors may step up once by a few: a thread a library starts during the run holds one or
// two (an event dispatcher's wake-up descriptor). A descriptor kept per round, or per ten
// rounds, goes beyond this within the short length; slower growth shows at ORV_LONG=4, where
// it grows with the length and such a step stays the same size.
inline constexpr int kFdAllowance = 3;

// How many times the full length ORV_LONG asks for: 0 for the short length.
inline int FullTimes()
{
    const char *value = std::getenv("ORV_LONG");
    if (value == nullptr)
        return 0;
    if (std::strcmp(value, "full") == 0)
        return 1;
    return std::max(0, std::atoi(value));
}

inline bool Full() { return FullTimes() > 0; }

// The number of rounds: the short length unless ORV_LONG asks for the full one.
inline int Rounds(int shortRounds, int fullRounds) { return Full() ? fullRounds * FullTimes() : shortRounds; }

inline constexpr bool kRssJudged =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

struct Figures {
    long long heapBytes = 0;
    long long rssKb = 0;
    int fds = 0;
};

inline long long HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(_WIN32)
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    long long busy = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += static_cast<long long>(entry.cbData);
        HeapUnlock(heap);
    }
    return busy;
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

inline long long ResidentKb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(counters.WorkingSetSize / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return -1;
#endif
}

inline int OpenFds()
{
#ifdef _WIN32
    DWORD handles = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &handles) ? static_cast<int>(handles) : -1;
#else
    DIR *dir = opendir("/proc/self/fd");
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (const dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count - 1; // the directory's own descriptor
#endif
}

// Qt's global thread pool (it scales and converts images in parallel while painting) starts its
// threads lazily, up to one a core, and lets an idle one end after 30 s; each thread holds an
// event dispatcher with a descriptor of its own. Left alone, the pool steps the count of
// descriptors up once or twice during a run on a machine with many cores: not a leak. Before a
// run's first figures, every thread the pool may have is started and kept, so the step is
// taken before the baseline on any number of cores.
inline void SettleThreadPool()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < threads; ++i)
        pool->start([&running, &finished, threads] {
            running.fetch_add(1);
            while (running.load() < threads) // hold each thread until all of them run
                std::this_thread::yield();
            finished.fetch_add(1);
        });
    // Not waitForDone(): that ends the pool's threads.
    while (finished.load() < threads)
        std::this_thread::yield();
}

// What each open descriptor is and which threads run: printed when a run grew, to tell a leak
// from a thread that started during the run.
inline void PrintDescriptorsAndThreads()
{
#ifdef _WIN32
    // Windows lists no process's handles by name; its threads it does.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    THREADENTRY32 thread = {};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        if (thread.th32OwnerProcessID == GetCurrentProcessId())
            std::printf("  thread %lu\n", static_cast<unsigned long>(thread.th32ThreadID));
    CloseHandle(snapshot);
#else
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            char target[256] = {};
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            if (readlink(link.c_str(), target, sizeof target - 1) > 0)
                std::printf("  fd %s: %s\n", entry->d_name, target);
        }
        closedir(dir);
    }
    if (DIR *dir = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            std::printf("  thread %s: %s\n", entry->d_name, name.c_str());
        }
        closedir(dir);
    }
#endif
}

inline Figures Take()
{
    SettleThreadPool();
    return {HeapInUse(), ResidentKb(), OpenFds()};
}

// Prints the figures of a run and checks that it did not grow: descriptors, heap and
// (outside ASan) resident memory within their allowances.
inline void Judge(const char *run, int rounds, const Figures &before, const Figures &after)
{
    std::printf("long run %s: %d rounds%s; heap in use %lld -> %lld bytes; VmRSS %lld -> %lld kB; "
                "open fds %d -> %d\n",
                run, rounds, Full() ? " (full)" : " (short)", before.heapBytes, after.heapBytes, before.rssKb,
                after.rssKb, before.fds, after.fds);
    if (after.fds > before.fds)
        PrintDescriptorsAndThreads();
    std::fflush(stdout);
    EXPECT_LE(after.fds - before.fds, kFdAllowance);
    EXPECT_LE(after.heapBytes - before.heapBytes, kHeapAllowance);
    if (kRssJudged) {
        EXPECT_LE(after.rssKb - before.rssKb, kRssAllowanceKb);
    }
}

} // namespace LongRun
