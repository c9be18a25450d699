// Makes (or finds) a long session in the benchmark cache and prints its path, for the
// whole-process measures of the desktop program: bench_make_session week|month|year.

#include "BenchLongSession.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const char *which = argc > 1 ? argv[1] : "";
    const std::int64_t readings = std::strcmp(which, "week") == 0    ? BenchLongSession::kWeek
                                  : std::strcmp(which, "month") == 0 ? BenchLongSession::kMonth
                                  : std::strcmp(which, "year") == 0  ? BenchLongSession::kYear
                                                                     : 0;
    if (readings == 0) {
        std::fprintf(stderr, "usage: bench_make_session week|month|year\n");
        return 2;
    }
    const QString path = BenchLongSession::Path(readings);
    if (path.isEmpty()) {
        std::fprintf(stderr, "the session could not be made in %s\n", qUtf8Printable(BenchLongSession::CacheFolder()));
        return 1;
    }
    std::printf("%s\n", qUtf8Printable(path));
    return 0;
}
