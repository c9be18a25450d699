/*
 * Holds the choices for a new survey: its source files, its facts and the output path. AddFile
 * accepts a file only after a trial copy of it could be made and read; Create refuses while
 * Missing names a gap, then passes everything to SurveyWriter. AddFile and Missing return the
 * reason as text, empty when all is well.
 */
#include "NewSurveyForm.h"

#include "SurveySourceCopy.h"
#include "SurveyTime.h"
#include "SurveyWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr char kExtension[] = ".WSur";

// Lets a relative and an absolute spelling of one path compare equal.
QString SameFile(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

NewSurveyForm::NewSurveyForm() { facts.operatorName = SurveyWriter::UserName(); }

QString NewSurveyForm::AddFile(const QString &path)
{
    for (const Source &s : m_sources)
        if (SameFile(s.path) == SameFile(path))
            return QStringLiteral("File:%1: it is chosen already").arg(path);
    // The check reads a copy, as the survey will: a session still being written is judged by
    // the committed state it would be embedded with. The copy goes with the folder.
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("File:%1: no room for a copy of it").arg(path);
    SurveySourceCopy copy;
    if (const QString why = CopySurveySource(path, folder, copy); !why.isEmpty())
        return QStringLiteral("File:%1: %2").arg(path, why);
    // Keeps the original path, since the copy is deleted on return; the info read from it is kept
    // for display.
    m_sources.push_back({path, copy.info});
    return {};
}

void NewSurveyForm::RemoveAt(int index)
{
    // An index of -1, Qt's usual value for no row, does nothing.
    if (index >= 0 && std::size_t(index) < m_sources.size())
        m_sources.erase(m_sources.begin() + index);
}

QStringList NewSurveyForm::SourcePaths() const
{
    QStringList paths;
    for (const Source &s : m_sources)
        paths << s.path;
    return paths;
}

QString NewSurveyForm::SourceText(const SurveySourceInfo &info)
{
    QString text = QStringLiteral("%1: %2").arg(info.name, info.kind);
    if (info.snapshot)
        text += QStringLiteral(" (as it stands now)");
    if (!info.serialNumber.isEmpty())
        text += QStringLiteral(", serial %1").arg(info.serialNumber);
    text += QStringLiteral(", %1 reading%2").arg(info.readings).arg(info.readings == 1 ? "" : "s");
    if (info.firstMs && info.lastMs)
        text += QStringLiteral(", %1 to %2").arg(SurveyTimeText(*info.firstMs), SurveyTimeText(*info.lastMs));
    return text;
}

void NewSurveyForm::SetOutputPath(const QString &path)
{
    const QString trimmed = path.trimmed();
    // Adding 1 skips the dot, as suffix() returns none. "site" becomes "site.WSur", "site.wsur"
    // stays, and "site.txt" becomes "site.txt.WSur". An empty path stays empty so that Missing can
    // report it.
    m_outputPath = trimmed.isEmpty() || QFileInfo(trimmed).suffix().compare(QLatin1String(kExtension + 1), Qt::CaseInsensitive) == 0
                       ? trimmed
                       : trimmed + QLatin1String(kExtension);
}

QString NewSurveyForm::Missing() const
{
    if (m_sources.empty())
        return QStringLiteral("Add the recordings and sessions of the survey.");
    if (m_outputPath.isEmpty())
        return QStringLiteral("Choose the survey's file.");
    return {};
}

QString NewSurveyForm::Create() const
{
    if (const QString missing = Missing(); !missing.isEmpty())
        return missing;
    return SurveyWriter::Create(m_outputPath, facts, SourcePaths());
}
