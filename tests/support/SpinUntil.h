#pragma once
// Every wait loop in a test has a deadline: code under test that never delivers makes the test
// fail at once instead of hanging until ctest kills the whole program. The limit is generous
// (sanitizer builds run slowly); it bounds a hang, it measures nothing.

#include <chrono>
#include <thread>

inline constexpr std::chrono::milliseconds kTestWaitLimit{60'000};

// Calls step() until done() holds or the limit has passed; returns done() as it last was.
template <class Done, class Step>
bool SpinUntil(Done &&done, Step &&step, std::chrono::milliseconds limit = kTestWaitLimit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        step();
    }
    return true;
}

template <class Done>
bool SpinUntil(Done &&done, std::chrono::milliseconds limit = kTestWaitLimit)
{
    return SpinUntil(done, [] { std::this_thread::yield(); }, limit);
}
