#pragma once
// The companion's console and its stop requests, as each system has them: CliConsolePosix.cpp
// (signals, the terminal) and CliConsoleWin32.cpp (the console's control handler, its code
// page, the C runtime's text mode); CMake builds the one of the system.

#include <memory>

class CliConsole
{
public:
    // Once at the start, before anything is printed: text reaches a console as the same UTF-8
    // bytes a Linux terminal gets, and the standard streams pass bytes as they are (a line ends
    // in LF, as on Linux, unless a form writes CR LF itself).
    static void Prepare();

    // Whether standard output is a terminal (a console), not a file or a pipe.
    static bool OutputIsTerminal();

    // While one lives, the user's requests to stop call onStop instead of ending the program:
    //   Interrupt: Ctrl-C (on Windows Ctrl-Break too); a call under way may be cut short.
    //   Session:   as Interrupt, and the end of the terminal or the console (SIGTERM, SIGHUP, and
    //              SIGPIPE when the reader of standard output went away; on
    //              Windows the console closed, the user logging off, the system shutting down,
    //              where the program is held until this scope ends, so a session is closed).
    //              Calls under way are not cut: a poll must not look like a lost instrument.
    // onStop runs in a signal handler or on the system's own thread: it may only store to a
    // lock-free atomic.
    class StopRequests
    {
    public:
        enum class Scope { Interrupt, Session };
        StopRequests(Scope scope, void (*onStop)());
        ~StopRequests();
        StopRequests(const StopRequests &) = delete;
        StopRequests &operator=(const StopRequests &) = delete;

    private:
        struct Saved; // what the system had before
        std::unique_ptr<Saved> m_saved;
    };
};
