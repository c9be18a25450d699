// Makes (or finds) a long session in the benchmark cache and prints its path, for the
// whole-process measures of the desktop program: bench_make_session month|year.

#include "BenchLongSession.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *which = argc > 1 ? argv[1] : "";
    const bool month = std::strcmp(which, "month") == 0;
    if (!month && std::strcmp(which, "year") != 0) {
        std::fprintf(stderr, "usage: bench_make_session month|year\n");
        return 2;
    }
    // Path() makes the file when the cache lacks it, and aborts when it cannot.
    const QString path = BenchLongSession::Path(month ? BenchLongSession::Span::Month : BenchLongSession::Span::Year);
    std::printf("%s\n", qUtf8Printable(path));
    return 0;
}
