/*
 * Takes sources out of an open survey into scratch files and loads them as record sets.
 * ReadSurveySources goes through the survey's sources in order, extracting and loading one before
 * it turns to the next, and the first failure ends the whole read.
 */
#include "SurveySources.h"

#include "RecordsFile.h"

#include <QFile>
#include <QTemporaryDir>

QString ExtractSurveySource(SurveyFile &survey, std::int64_t n, const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("No room to read the survey's sources: %1").arg(out.errorString());
    // Set only when writing fails, which tells a disk fault from an error of the survey itself.
    QString writeError;
    const bool taken = survey.ReadSource(n, [&](std::span<const char> bytes) {
        if (out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()))
            return true;
        writeError = out.errorString();
        return false;
    });
    // A scratch copy in a folder of our own, read and removed: every write and the flush are
    // checked, so a full disk is never read as a source cut short.
    if (taken && !out.flush())
        writeError = out.errorString();
    out.close();
    // Bytes are written before the hash over all of them is known, so on failure the file is
    // removed lest a caller use it.
    if (!taken || !writeError.isEmpty()) {
        QFile::remove(path);
        return writeError.isEmpty() ? survey.ErrorText()
                                    : QStringLiteral("No room to read the survey's sources: %1").arg(writeError);
    }
    return {};
}

QString TakeOutSurveySource(SurveyFile &survey, const SurveySourceInfo &source, const QString &path)
{
    return ExtractSurveySource(survey, source.n, path);
}

QString SurveySourceUnreadable(const SurveySourceInfo &source, const QString &reason)
{
    // Name and reason go in through one call, so a "%3" within a file's name is not taken for a
    // place to fill.
    return QStringLiteral("Source %1 (%2) of the survey cannot be read%3")
        .arg(source.n)
        .arg(source.name, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

QString ReadSurveySources(SurveyFile &survey, std::vector<RecordSet> &sets, std::vector<QString> &names)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("No room to read the survey's sources: %1").arg(folder.errorString());
    // Filled apart and handed over at the end, so a failure leaves the caller's vectors as they
    // were.
    std::vector<RecordSet> read;
    std::vector<QString> readNames;
    for (const SurveySourceInfo &source : survey.Contents().sources) {
        const QString path = folder.filePath(QStringLiteral("source-%1").arg(source.n));
        if (const QString why = TakeOutSurveySource(survey, source, path); !why.isEmpty())
            return why;
        RecordSet set;
        QString reason;
        if (!LoadRecordsFile(path, set, &reason))
            return SurveySourceUnreadable(source, reason);
        // Removed once loaded, so the folder need not hold every source at once.
        QFile::remove(path);
        read.push_back(std::move(set));
        readNames.push_back(source.name);
    }
    sets = std::move(read);
    names = std::move(readNames);
    return {};
}
