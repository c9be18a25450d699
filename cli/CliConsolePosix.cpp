#include "CliConsole.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace {

std::atomic<void (*)()> g_onStop{nullptr};

extern "C" void OnStopSignal(int)
{
    if (void (*const onStop)() = g_onStop.load())
        onStop();
}

} // namespace

void CliConsole::Prepare() {} // a terminal takes the bytes as they are

bool CliConsole::OutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

struct CliConsole::StopRequests::Saved {
    Scope scope;
    struct sigaction interrupt = {};
    struct sigaction terminate = {};
    struct sigaction hangUp = {};
    struct sigaction brokenPipe = {};
};

CliConsole::StopRequests::StopRequests(Scope scope, void (*onStop)()) : m_saved(std::make_unique<Saved>())
{
    m_saved->scope = scope;
    g_onStop.store(onStop);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    // A session's exchanges under way are not cut (SA_RESTART); an interrupted download's wait is.
    action.sa_flags = scope == Scope::Session ? SA_RESTART : 0;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_saved->interrupt);
    if (scope == Scope::Session) {
        // A closed terminal must not leave the session unclosed any more than kill does.
        sigaction(SIGTERM, &action, &m_saved->terminate);
        sigaction(SIGHUP, &action, &m_saved->hangUp);
        // Nor a reader of its lines that went away (`monitor ... | head -1`): the write fails
        // instead of killing the program, and the session ends as at Ctrl-C.
        sigaction(SIGPIPE, &action, &m_saved->brokenPipe);
    }
}

CliConsole::StopRequests::~StopRequests()
{
    sigaction(SIGINT, &m_saved->interrupt, nullptr);
    if (m_saved->scope == Scope::Session) {
        sigaction(SIGTERM, &m_saved->terminate, nullptr);
        sigaction(SIGHUP, &m_saved->hangUp, nullptr);
        sigaction(SIGPIPE, &m_saved->brokenPipe, nullptr);
    }
    g_onStop.store(nullptr);
}
