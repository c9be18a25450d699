#pragma once
// Makes and changes survey files (SurveySchema.h). A survey is made whole in the writing rule's
// temporary and renamed into place; after that each change is one SQLite transaction in place,
// synced before it counts (a rollback journal and synchronous=FULL): a mark writes a few pages,
// never the sources again, and a crash leaves the last committed state.
//
// A survey to change may come from anyone: before anything is written it is read whole by the
// reader's rules (SurveyFile), and the connection that writes runs nothing of the file's schema.

#include "RecordSet.h"
#include "SqliteDatabase.h"
#include "SurveySourceCopy.h"
#include "SurveyContents.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class SurveyWriter
{
public:
    SurveyWriter() = default;
    ~SurveyWriter();
    SurveyWriter(const SurveyWriter &) = delete;
    SurveyWriter &operator=(const SurveyWriter &) = delete;

    // Makes path with the facts and the sources (each embedded whole, see AddSource); empty on
    // success, else the line that says why (an earlier file of that name is kept). inputs: the
    // files the survey must not replace beside its sources.
    static QString Create(const QString &path, const SurveyFacts &facts, const QStringList &sources,
                          const QStringList &inputs = {});

    // Opens a survey to change; false with ErrorText() set.
    bool Open(const QString &path);
    void Close();
    QString ErrorText() const { return m_errorText; }

    // Each change is one synced transaction; false (nothing changed) with ErrorText() set.
    // A source's number (from 1) is given back through n; the same bytes twice are refused.
    bool AddSource(const QString &path, std::int64_t *n = nullptr);
    // The files as sources in one change: all are added, or none (ErrorText() names the file
    // that failed). A source of another weighting than the survey's sources is refused.
    bool AddSources(const QStringList &paths, std::vector<std::int64_t> *numbers = nullptr);
    bool RemoveSource(std::int64_t n);
    // A mark's new number; a residual span overlapping a specific one (or the reverse) is refused.
    std::optional<std::int64_t> AddMark(const SurveyMark &mark);
    bool RemoveMark(std::int64_t n);
    std::optional<std::int64_t> AddCheck(const SurveyCheck &check);
    std::optional<std::int64_t> AddCondition(const SurveyCondition &condition);
    // A check or conditions entered wrongly are taken out whole and entered again; their
    // numbers, like a mark's, are never given again.
    bool RemoveCheck(std::int64_t n);
    bool RemoveCondition(std::int64_t n);
    bool SetFacts(std::span<const SurveyFactChange> changes);
    // An assessment's setting, kept under its own key for the assessments made from the survey.
    bool SetSetting(const QString &key, const QString &value);
    // Several of them in one change: all are kept, or none.
    bool SetSettings(const std::vector<std::pair<QString, QString>> &pairs);

    // The system user a mark is made by.
    static QString UserName();

private:
    class Change;
    bool Fail(const QString &why);
    bool FailSql();
    bool OpenConnection(const QString &path);
    // The survey's first source (its header none when it has none), read before a change.
    struct SurveySourceHeader {
        std::int64_t n = 0;
        QString sha256;
        std::optional<RecordSet> header;
    };
    bool FirstSourceHeader(SurveySourceHeader &first);
    // A file copied into folder and checked as a source; weighting: the sources' (set by the
    // first when none).
    bool PrepareSource(const QString &path, const QTemporaryDir &folder, std::optional<RecordSet> &weighting,
                       SurveySourceCopy &copy);
    // The copy's rows, within a change.
    bool InsertSource(const QString &path, const SurveySourceCopy &copy, std::int64_t &n);
    // Runs a statement that deletes the row of number n, within a change; false (with "The
    // survey has no <what> n" where there was none) when it deleted nothing.
    bool DeleteNumbered(const char *sql, std::int64_t n, const char *what);
    // DeleteNumbered as a change of its own.
    bool RemoveNumbered(const char *sql, std::int64_t n, const char *what);

    SqliteDatabase m_db;
    QString m_path;
    QString m_errorText;
};
