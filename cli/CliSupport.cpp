#include "CliCommand.h"

#include "RecordFile.h"
#include "RecordSet.h"

#include <cstdio>
#include <vector>

QTextStream &Out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &Err()
{
    static QTextStream stream(stderr);
    return stream;
}

int FailWith(int status, const QString &line)
{
    Out().flush();
    Err() << PrintableText(line) << Qt::endl;
    return status;
}

bool IsOptionsEnd(const QString &arg) { return arg == QLatin1String("--"); }

bool TakeFlag(QStringList &args, const QString &flag)
{
    bool taken = false;
    for (qsizetype i = 0; i < args.size() && !IsOptionsEnd(args.at(i));) {
        if (args.at(i) == flag) {
            args.removeAt(i);
            taken = true;
        } else {
            ++i;
        }
    }
    return taken;
}

int LoadRecordSet(const QString &path, RecordSet &set)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    const int deviceType = ReadRecordFile(buffer, path);
    if (deviceType == 0)
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be opened!").arg(path));
    DecodeRecords(buffer, set, deviceType);
    return CliStatus::kOk;
}
