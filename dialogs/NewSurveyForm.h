#pragma once
// What the New Survey dialog holds apart from its widgets: the recordings and sessions chosen,
// each checked as it is chosen by the same reading a survey gives it when it embeds it (a file
// refused is named with its reason and not taken), the facts, and the survey's file. Making
// the survey is SurveyWriter::Create's, which checks every source again as it embeds it.

#include "SurveyContents.h"

#include <QString>
#include <QStringList>
#include <vector>

class NewSurveyForm
{
public:
    struct Source {
        QString path;
        SurveySourceInfo info; // as the survey will list it
    };

    // The facts a new survey starts with: the operator is the system user, as a mark's maker.
    NewSurveyForm();

    // Checks path and takes it as the last source; empty on success, else the line that says
    // why not ("File:<path>: <reason>"). The same file twice is refused.
    QString AddFile(const QString &path);
    void RemoveAt(int index);
    const std::vector<Source> &Sources() const { return m_sources; }
    QStringList SourcePaths() const;
    // The list's text of a source: "<name>: recording, serial 123, 420 readings, <first> to <last>".
    static QString SourceText(const SurveySourceInfo &info);

    SurveyFacts facts;
    // The survey's file; ".WSur" is added to a name without it.
    void SetOutputPath(const QString &path);
    QString OutputPath() const { return m_outputPath; }

    // What stops the survey being made (no source, no file), empty when nothing does.
    QString Missing() const;
    // Makes the survey through the writing rule; empty on success, else why not.
    QString Create() const;

private:
    std::vector<Source> m_sources;
    QString m_outputPath;
};
