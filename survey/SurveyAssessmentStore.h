#pragma once
// A survey's assessment settings, in its settings table: read by the reader's rules, changed by
// the writer (one synced transaction per key), as `survey limits` and `survey rating` keep them.

#include "AssessmentSettingsStore.h"

#include <utility>

class SurveyAssessmentStore : public AssessmentSettingsStore
{
public:
    explicit SurveyAssessmentStore(QString path) : m_path(std::move(path)) {}
    bool Load(AssessmentSettings &settings, QStringList *problems, QString *why) const override;
    // Every key of ours in one change: limits left out as an empty text (what reads back as
    // none), so limits a user cleared do not come back.
    bool Store(const AssessmentSettings &settings, QString *why) override;

private:
    QString m_path;
};
