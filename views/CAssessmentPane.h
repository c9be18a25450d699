#pragma once
// The Statistics dock's assessments: one collapsible section per assessment made, each with its
// tables (every table its own columns, so a narrow dock keeps each readable) and the notes that
// say what the logger cannot support. It shows what it is given.

#include "AssessmentSections.h"

#include <QScrollArea>
#include <QStringList>
#include <vector>

class QLabel;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

class CAssessmentPane : public QScrollArea
{
    Q_OBJECT

public:
    explicit CAssessmentPane(QWidget *parent = nullptr);

    // Made anew once per change of the figures, never per paint. A section the user closed
    // stays closed (by its title) when the figures change.
    void ShowSections(const std::vector<AssessmentSection> &sections);

    // What is shown, for the frame and tests.
    int SectionCount() const { return int(m_sections.size()); }
    QToolButton *SectionButton(int s) const { return m_sections.at(std::size_t(s)).button; }
    bool SectionOpen(int s) const;
    const std::vector<QTableWidget *> &SectionTables(int s) const { return m_sections.at(std::size_t(s)).tables; }
    const std::vector<QLabel *> &SectionLines(int s) const { return m_sections.at(std::size_t(s)).lines; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Shown {
        QToolButton *button = nullptr;
        QWidget *body = nullptr;
        std::vector<QTableWidget *> tables;
        std::vector<QLabel *> lines; // the tables' "more" lines and the notes, in order
    };
    QTableWidget *MakeTable(const ReportTable &table, QWidget *parent) const;
    void FitHeight(QTableWidget *table) const;
    void OnSectionToggled(std::size_t s, bool open);

    QWidget *m_pInner = nullptr;
    QVBoxLayout *m_pLayout = nullptr;
    std::vector<Shown> m_sections;
    QStringList m_closed;
};
