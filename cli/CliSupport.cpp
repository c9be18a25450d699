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
    Err() << line << Qt::endl;
    return status;
}

QString JsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QString::asprintf("\\u%04x", c.unicode());
            else
                out += c;
        }
    }
    out += u'"';
    return out;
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
