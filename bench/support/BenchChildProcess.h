#pragma once
// A program run to its end by a whole-process benchmark, with its own peak resident memory: from
// wait4 for that child alone (getrusage's RUSAGE_CHILDREN keeps only the largest of all the
// children so far), on Windows its peak working set.

#include <QString>
#include <QStringList>

struct BenchChild {
    bool ended = false; // it ran and ended of itself (exited, not killed)
    int status = -1;    // its exit status, when it ended
    double peakMiB = 0.0;
};

// Runs program with args to its end, its standard output into outPath (made or emptied).
BenchChild RunBenchChild(const QString &program, const QStringList &args, const QString &outPath);
