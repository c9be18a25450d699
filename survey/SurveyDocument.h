#pragma once
// A survey opened to be shown and marked: its contents, its sources' readings merged on the PC's
// clock (marks are PC times), and those readings as the record view takes a monitoring
// session's, a record set of PC times with a gap wherever the readings pause for longer than an
// interval (between sources, or a session's own gaps), and a break (no time without readings)
// where one source follows another back to back, so the curve breaks there. Marks change
// the file in place through SurveyWriter (each change one synced transaction), after which the
// contents are read again from the file: what is shown is what the file holds.

#include "RecordSet.h"
#include "SurveyContents.h"
#include "SurveyExclusion.h"
#include "SurveyReadings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class SurveyDocument
{
public:
    // Reads the survey at path whole (every source checked against its SHA-256); false with
    // why set and nothing of an earlier survey kept changed. refused: the sources cannot be
    // summed up as one (weighting or interval differ), not a file that cannot be read.
    bool Open(const QString &path, QString &why, bool *refused = nullptr);
    // Reads the survey's marks, checks, conditions and facts again after its file changed
    // (the sources are not read again); false with why set, the old contents kept.
    bool ReloadContents(QString &why);

    bool IsOpen() const { return !m_path.isEmpty(); }
    const QString &Path() const { return m_path; }
    const SurveyContents &Contents() const { return m_contents; }
    const SurveyReadings &Merged() const { return m_merged; }
    // The readings as the record view shows them; it keeps a pointer, so this stays in place
    // until the next Open.
    const RecordSet &Records() const { return m_records; }
    RecordSet &Records() { return m_records; }
    // The marks' and invalid conditions' spans.
    std::vector<SurveySpan> Spans() const { return SurveySpansOf(m_contents.marks, m_contents.conditions); }
    const SurveyMark *Mark(std::int64_t n) const;

    // The new mark's number; none with why (a residual span over a specific one, a full disk).
    std::optional<std::int64_t> AddMark(const SurveyMark &mark, QString &why);
    bool RemoveMark(std::int64_t n, QString &why);

    // A whole copy of the survey as path, through the writing rule (read a chunk at a time, so
    // a survey of any size is copied, under SQLite's shared lock, so the copy is one committed
    // state): empty on success, else why (an earlier file of that name kept).
    QString SaveCopyAs(const QString &path) const;

private:
    QString m_path;
    SurveyContents m_contents;
    SurveyReadings m_merged;
    RecordSet m_records;
};

// The merged readings of a survey as one record set of PC times, shown as a session is: header
// and device type from first (the first source's), a gap record a reading's interval after the
// last reading before each pause longer than an interval, the alarm limits moved to their places.
RecordSet SurveyRecordSetOf(const SurveyReadings &merged, const RecordSet &first);
