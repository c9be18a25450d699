#pragma once
// Several recordings taken as one survey. A long survey spans several downloads (one memory
// holds 9 hours at 1 s or 22 days at 1 min), and a download may repeat readings an earlier one
// already brought (the instrument keeps its memory until a new recording starts). Their readings
// are merged in time order; a reading at a time another recording already gave is counted once.
// Pure: the decoded record sets come in.

#include "ParamBlock.h"
#include "RecordBrowse.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

struct RecordSet;

// One recording of the survey as the report lists it.
struct SurveySource {
    QString path;
    ParamBlock params{};
    int keptCount = 0;           // its readings the date range keeps
    std::int64_t firstTime = -1; // its first and last kept reading; -1 when it keeps none
    std::int64_t lastTime = -1;
};

struct SurveyReadings {
    // The readings kept, in time order (one recording alone: in its own order, as the record
    // view keeps them).
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    std::vector<SurveySource> sources; // in the order given
    int repeated = 0;                  // readings left out because another recording gave their time
    // The settings the survey is summed up under: the first recording's. Weighting and interval
    // are the same for all (see SurveyRefusal); alarm limits are the first recording's.
    ParamBlock params{};
};

// One recording's kept readings (in their own order) as a survey: the record view's, which keeps
// one recording.
SurveyReadings SurveyOfRecording(const QString &path, const ParamBlock &params, std::vector<std::int64_t> times,
                                 std::vector<float> levels);

// Empty when the recordings can be summed up as one; otherwise the line that says why not:
// "Recordings differ in weighting: A and C" (the first two that differ), or the same for the
// record interval, since a reading stands for its interval in every duration and energy mean.
QString SurveyRefusal(std::span<const RecordSet> recordings);

// The readings of the recordings (paths[i] names recordings[i]) that the range from .. to keeps
// (seconds since 1970 UTC, -1 for no bound), merged. Checks nothing: see SurveyRefusal.
SurveyReadings MergeSurvey(std::span<const RecordSet> recordings, std::span<const QString> paths,
                           std::int64_t from, std::int64_t to);
