#pragma once
// Where the assessment settings of the shown readings are kept: the program's own settings for a
// recording or a session, a survey's settings table for a survey. The dialog and the Statistics
// dock go through this, so they need not know which.

#include "AssessmentSettings.h"

#include <QString>
#include <QStringList>

class AssessmentSettingsStore
{
public:
    virtual ~AssessmentSettingsStore() = default;

    // The settings kept. A value that does not read is left out and named in problems; false
    // (why set) when the store cannot be read at all.
    virtual bool Load(AssessmentSettings &settings, QStringList *problems, QString *why) const = 0;
    // Keeps settings in place of those kept; false (why set, the old ones kept) on failure.
    virtual bool Store(const AssessmentSettings &settings, QString *why) = 0;
};

// The settings in one piece of memory: the program's settings section, read at start and
// written at exit with the rest.
class MemoryAssessmentStore : public AssessmentSettingsStore
{
public:
    explicit MemoryAssessmentStore(AssessmentSettings &settings) : m_settings(settings) {}
    bool Load(AssessmentSettings &settings, QStringList *, QString *) const override
    {
        settings = m_settings;
        return true;
    }
    bool Store(const AssessmentSettings &settings, QString *) override
    {
        m_settings = settings;
        return true;
    }

private:
    AssessmentSettings &m_settings; // not owned; outlives the store
};
