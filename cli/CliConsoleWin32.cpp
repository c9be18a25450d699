#include "CliConsole.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The system ends a process some seconds after the console closed (5 on Windows 10); the
// session's close takes far less, so the handler gives it a little under that.
constexpr DWORD kCloseGraceMs = 4500;

std::atomic<void (*)()> g_onStop{nullptr};
std::atomic<bool> g_session{false};
// Set when the scope ends, so that a handler holding the program for a session lets it go.
std::atomic<HANDLE> g_scopeEnded{nullptr};
// Handlers running now: a handler counts itself before it looks for onStop, so a scope that
// ends after it has found one sees it here.
std::atomic<int> g_handlersRunning{0};
UINT g_savedOutputCodePage = 0;

BOOL Handle(DWORD type)
{
    void (*const onStop)() = g_onStop.load();
    if (onStop == nullptr)
        return FALSE;
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        onStop();
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (!g_session.load())
            return FALSE; // ends the program, as SIGTERM does a download on Linux
        onStop();
        // The process ends when this returns: wait until the command has closed its session.
        ::WaitForSingleObject(g_scopeEnded.load(), kCloseGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

// Runs on a thread the system makes for each control event.
BOOL WINAPI OnControl(DWORD type)
{
    ++g_handlersRunning;
    const BOOL handled = Handle(type);
    --g_handlersRunning;
    return handled;
}

void RestoreOutputCodePage() { ::SetConsoleOutputCP(g_savedOutputCodePage); }

} // namespace

void CliConsole::Prepare()
{
    // The console shows what we write in its output code page: UTF-8, the bytes we print on
    // every system. The console keeps the page after we end, so the one it had comes back.
    if (const UINT page = ::GetConsoleOutputCP(); page != 0 && page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        g_savedOutputCodePage = page;
        std::atexit(RestoreOutputCodePage);
    }
    // Text mode would make every LF a CR LF: the bytes are the same as on Linux instead.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool CliConsole::OutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

struct CliConsole::StopRequests::Saved {
    HANDLE ended = nullptr;
};

CliConsole::StopRequests::StopRequests(Scope scope, void (*onStop)()) : m_saved(std::make_unique<Saved>())
{
    m_saved->ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_scopeEnded = m_saved->ended;
    g_session.store(scope == Scope::Session);
    g_onStop.store(onStop);
    ::SetConsoleCtrlHandler(&OnControl, TRUE);
}

CliConsole::StopRequests::~StopRequests()
{
    g_onStop.store(nullptr);
    ::SetConsoleCtrlHandler(&OnControl, FALSE);
    if (m_saved->ended == nullptr)
        return;
    ::SetEvent(m_saved->ended);
    // A handler still waiting holds the event until it returns, and then the process ends: the
    // handle is then left to the system rather than closed under it.
    if (g_handlersRunning.load() == 0) {
        g_scopeEnded.store(nullptr);
        ::CloseHandle(m_saved->ended);
    }
}
