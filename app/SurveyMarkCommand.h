#pragma once
// One change of a survey's marks on the undo stack: a mark added, taken away, or edited (taken
// away and added again as changed). Every step is written to the file at once by the target.
//
// A mark's number is its own and never given again: a mark that comes back (undoing its removal,
// redoing its addition) is added anew and takes a new number, which later steps then use.
// A first step the file refuses (a residual span over a specific one, a full disk) leaves the
// command obsolete, so the stack drops it: nothing was changed to undo.

#include "SurveyContents.h"

#include <QUndoCommand>
#include <cstdint>
#include <optional>

class SurveyMarkTarget
{
public:
    virtual ~SurveyMarkTarget() = default;
    // Writes the change and shows the survey as it now stands; none / false after telling the
    // user why not.
    virtual std::optional<std::int64_t> AddSurveyMark(const SurveyMark &mark) = 0;
    virtual bool RemoveSurveyMark(std::int64_t n) = 0;
};

class SurveyMarkCommand : public QUndoCommand
{
public:
    // Adds `add`, takes `remove` away, or both (an edit: remove is the mark as it was).
    SurveyMarkCommand(SurveyMarkTarget &target, const QString &text, std::optional<SurveyMark> add,
                      std::optional<SurveyMark> remove);

    void redo() override;
    void undo() override;

    // The number the added mark has now (none before redo or after undo).
    std::optional<std::int64_t> AddedNumber() const { return m_added; }

private:
    SurveyMarkTarget &m_target;
    std::optional<SurveyMark> m_add;
    std::optional<SurveyMark> m_remove; // its n: the number it has in the file while it is there
    std::optional<std::int64_t> m_added;
};
