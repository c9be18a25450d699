#pragma once
// The Marks dock: a survey's marks, one row each (number, kind, from, to, length, reason, note),
// with Edit..., Delete and Go To for the mark chosen. It shows what it is given and says what
// the user asked for; the frame changes the survey.

#include "SurveyContents.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;
class QTableWidget;

class CMarksPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CMarksPanel(QWidget *parent = nullptr);

    // The marks of the survey shown, in the file's order; empty for none (or no survey). Its
    // spans of conditions marked invalid follow, listed as exclusions with their conditions as
    // the reason: they are no marks to edit, delete or go to here (Survey Details holds them).
    void ShowMarks(const std::vector<SurveyMark> &marks, const std::vector<SurveyCondition> &conditions = {});
    // The number of the mark chosen in the list, if one is.
    std::optional<std::int64_t> ChosenMark() const;
    // Chooses the row of mark n; false when no row has it.
    bool ChooseMark(std::int64_t n);

    QTableWidget *Table() const { return m_pTable; }
    QPushButton *EditButton() const { return m_pEdit; }
    QPushButton *DeleteButton() const { return m_pDelete; }
    QPushButton *GoToButton() const { return m_pGoTo; }

Q_SIGNALS:
    void editAsked(qint64 n);
    void deleteAsked(qint64 n);
    void goToAsked(qint64 n);

private:
    void ApplyEnableRule();
    void Ask(void (CMarksPanel::*signal)(qint64));

    QTableWidget *m_pTable = nullptr;
    QPushButton *m_pEdit = nullptr;
    QPushButton *m_pDelete = nullptr;
    QPushButton *m_pGoTo = nullptr;
    std::vector<std::int64_t> m_numbers; // by row
};
