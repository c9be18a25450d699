#pragma once
// What a survey file holds besides its sources' bytes, as read (SurveyFile) and written
// (SurveyWriter). Times are ms since 1970 UTC; levels, wind and temperature in tenths.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct SurveyFacts {
    QString title;
    QString site; // name and address, as one text
    QString client;
    QString operatorName;
    QString purpose;
    QString notes;
    std::int64_t createdMs = 0;
    std::int64_t changedMs = 0;
};

// One fact a command changes; the others stay as they are.
struct SurveyFactChange {
    const char *key; // SurveySchema::Meta
    QString value;
};

struct SurveySourceInfo {
    std::int64_t n = 0;
    QString name;
    QString kind; // SurveySchema::Kind
    QString sha256;
    std::int64_t bytes = 0;
    bool snapshot = false; // a session still being written, embedded as it stood
    std::int64_t addedMs = 0;
    QString serialNumber;
    std::int64_t readings = 0;
    std::optional<std::int64_t> firstMs;
    std::optional<std::int64_t> lastMs;
};

enum class SurveyMarkKind { Excluded, Residual, Specific, Note };

struct SurveyMark {
    std::int64_t n = 0;
    SurveyMarkKind kind = SurveyMarkKind::Note;
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    QString reason; // excluded: why
    QString text;
    QString madeBy;
    std::int64_t madeMs = 0;
};

struct SurveyCheck {
    std::int64_t n = 0;
    std::int64_t timeMs = 0;
    QString calibrator;
    int referenceTenths = 0;
    int readingTenths = 0;
};

struct SurveyCondition {
    std::int64_t n = 0;
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    std::optional<int> windTenths;
    bool rain = false;
    std::optional<int> temperatureTenths;
    bool invalid = false;
    QString text;
};

struct SurveyContents {
    int schemaVersion = 0;
    QString programVersion;
    SurveyFacts facts;
    std::vector<SurveySourceInfo> sources;
    std::vector<SurveyMark> marks;
    std::vector<SurveyCheck> checks;
    std::vector<SurveyCondition> conditions;
    // The settings table's pairs (key, value), in key order: the assessments' own keys.
    std::vector<std::pair<QString, QString>> settings;
};

// 'excluded', 'residual', 'specific', 'note': the kind as the file and the companion name it.
const char *SurveyMarkKindName(SurveyMarkKind kind);
std::optional<SurveyMarkKind> SurveyMarkKindFromName(const QString &name);

// The drift of the field checks: (reading - reference) at the last check minus the same at the
// first, in tenths of a dB, the checks taken in time order; none with fewer than two.
std::optional<int> SurveyDriftTenths(const std::vector<SurveyCheck> &checks);
// A drift beyond this asks for a warning in the report.
inline constexpr int kSurveyDriftWarningTenths = 5;
