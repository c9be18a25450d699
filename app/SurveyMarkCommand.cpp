/*
 * Carries out a mark change by removing first and adding second, in redo and undo alike, keeping
 * the numbers the target returns so that the next step removes the right mark.
 */
#include "SurveyMarkCommand.h"

SurveyMarkCommand::SurveyMarkCommand(SurveyMarkTarget &target, const QString &text, std::optional<SurveyMark> add,
                                     std::optional<SurveyMark> remove)
    : QUndoCommand(text), m_target(target), m_add(std::move(add)), m_remove(std::move(remove))
{
}

void SurveyMarkCommand::redo()
{
    if (m_remove && !m_target.RemoveSurveyMark(m_remove->n)) {
        setObsolete(true);
        return;
    }
    if (m_add) {
        m_added = m_target.AddSurveyMark(*m_add);
        if (!m_added) {
            // An edit refused half way puts the mark back as it was.
            if (m_remove)
                if (const std::optional<std::int64_t> back = m_target.AddSurveyMark(*m_remove))
                    m_remove->n = *back;
            setObsolete(true);
        }
    }
}

void SurveyMarkCommand::undo()
{
    if (m_added) {
        if (!m_target.RemoveSurveyMark(*m_added)) {
            setObsolete(true);
            return;
        }
        // Cleared before the old mark is put back, so AddedNumber is empty even if that addition
        // is refused.
        m_added.reset();
    }
    if (m_remove) {
        const std::optional<std::int64_t> back = m_target.AddSurveyMark(*m_remove);
        if (!back) {
            setObsolete(true);
            return;
        }
        // If the mark was 3 and comes back as 7, the next redo must remove 7.
        m_remove->n = *back;
    }
}
