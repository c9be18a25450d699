/*
 * Moves assessment settings between a survey file's settings table and AssessmentSettings, opening
 * the file anew for each call.
 */
#include "SurveyAssessmentStore.h"

#include "SurveyFile.h"
#include "SurveyWriter.h"

bool SurveyAssessmentStore::Load(AssessmentSettings &settings, QStringList *problems, QString *why) const
{
    SurveyFile survey;
    if (!survey.Open(m_path)) {
        if (why) {
            *why = QStringLiteral("%1 can not be opened").arg(m_path);
            // The reader's own text comes first; the error code is consulted only when there is
            // none.
            if (!survey.ErrorText().isEmpty())
                *why += QStringLiteral(": ") + survey.ErrorText();
            else if (survey.Error() == SurveyFileError::NotSurvey)
                *why += QStringLiteral(": it is not a survey file");
        }
        return false;
    }
    // Reached only with an open file, so a failed load leaves settings untouched. Problems with
    // single values go to the list and do not fail the load.
    settings = AssessmentSettingsOf(survey.Contents().settings, problems);
    return true;
}

bool SurveyAssessmentStore::Store(const AssessmentSettings &settings, QString *why)
{
    std::vector<SettingPair> pairs = AssessmentSettingPairs(settings);
    if (!settings.limits)
        pairs.emplace_back(QString::fromLatin1(AssessmentSettingKey::kLimits), QString());
    SurveyWriter writer;
    // SetSettings runs only if the open succeeded.
    if (writer.Open(m_path) && writer.SetSettings(pairs))
        return true;
    if (why)
        *why = writer.ErrorText().isEmpty() ? QStringLiteral("%1 can not be changed").arg(m_path) : writer.ErrorText();
    return false;
}
