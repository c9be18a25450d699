#pragma once
// Several recordings (or monitoring sessions) taken as one survey. A long survey spans several
// downloads (one memory holds 9 hours at 1 s or 22 days at 1 min), and a download may repeat
// readings an earlier one already brought (the instrument keeps its memory until a new recording
// starts), and downloads are often made at different intervals (1 s for a day, 1 min for three
// weeks). Their readings are merged in time order, each standing for its own file's interval: a
// reading covers the time from its own to one interval later, [t, t + interval). Where two files
// cover the same time, the first named wins: a reading whose span meets the span of any reading
// of a file named before its own is left out and counted. Pure: the decoded record sets come in.

#include "DeviceTime.h"
#include "ParamBlock.h"
#include "RecordBrowse.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

struct RecordSet;

// One file of the survey as the report lists it.
struct SurveySource {
    QString path;
    ParamBlock params{};
    int keptCount = 0;           // its readings the date range keeps
    std::int64_t firstTime = -1; // its first and last kept record; -1 when it keeps none
    std::int64_t lastTime = -1;
    int interval = 0; // the seconds each of its readings stands for
};

struct SurveyReadings {
    // The records kept, in time order (one file alone: in its own order, as the record view
    // keeps them); gaps are the places among them that hold no reading (a session that lost
    // its instrument for a while).
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    std::vector<int> gaps;
    // Those of the gaps that are no time without readings, in order: where a survey's marks left
    // readings out (see SurveyWithoutExcluded), and where the readings pass from a file at one
    // interval to one at another (see MergeSurvey). The curve breaks there as at any gap.
    std::vector<int> breaks;
    // The places whose reading another source gave than the reading before it (MergeSurvey):
    // where a survey's trend breaks between its sources (SurveyWithSourceBreaks).
    std::vector<int> sourceStarts;
    // The alarm limits each record is counted against, by its place here: each file's own, a
    // session's those in force with each reading, a recording's the one pair of its parameters.
    AlarmLimitSteps limits;
    std::vector<SurveySource> sources; // in the order given
    // Readings left out because a file named before their own covers their time.
    int repeated = 0;
    // The settings the survey is summed up under: the first file's parameters and interval. The
    // weighting is the same for all (see SurveyRefusal); where the files' intervals differ,
    // intervals holds the seconds of each record by its place (empty: all take interval).
    ParamBlock params{};
    int interval = 0;
    std::vector<int> intervals;
    // The clock of every time here: the instrument's when only recordings were given, the PC's
    // when a session was among them (the recordings' wall clocks then set beside it, see
    // MergeSurvey).
    TimeBase base = TimeBase::Pc;
};

// One file's kept records (in their own order) as a survey: the record view's, which shows one.
SurveyReadings SurveyOfRecording(const QString &path, const ParamBlock &params, int interval, KeptReadings kept);

// The readings alone, without the gaps, with their limits: what the figures count.
KeptReadings SurveyReadingsOnly(const SurveyReadings &survey);

// "5 Sec", "1 Min", "2 Hour": an interval in seconds as the parameter lists name one.
QString SurveyIntervalText(int seconds);

// Whether a reading at t standing for seconds meets one at other standing for otherSeconds:
// their spans [t, t + seconds) share a second. A reading that claims no time (a file's interval
// of 0) is taken as a second long here, as the figures weigh it.
constexpr bool SurveySpansMeet(std::int64_t t, int seconds, std::int64_t other, int otherSeconds)
{
    return other < t + (seconds > 1 ? seconds : 1) && t < other + (otherSeconds > 1 ? otherSeconds : 1);
}

// Empty when the files can be summed up as one; otherwise the line that says why not:
// "Recordings differ in weighting: A and C" (the first two that differ): an A-weighted level and
// a C-weighted one do not make one energy mean. Intervals may differ.
QString SurveyRefusal(std::span<const RecordSet> recordings);

// The records of the files (paths[i] names recordings[i]) that the range from .. to keeps
// (seconds since 1970 UTC, -1 for no bound; see KeepReadings), merged. Checks nothing: see
// SurveyRefusal. Readings left out where an earlier file covers their time (see above); a gap of
// a file where an earlier one has readings is no hole and goes too. Where the next reading comes
// from a file of another interval than the last one's, a break (a gap listed in breaks, at that
// reading's time and level) stands before it: the trend's places stand for other lengths of
// time on either side. Recordings alone stay on the
// instrument's clock. With a session among them,
// each recording's wall clock is set on the PC's by one offset, the zone's at its first kept
// reading: the instrument's clock does not follow daylight saving, so one offset keeps its
// readings once each and in order. onPcClock sets recordings on the PC's clock even alone (a
// survey file's marks are times on it), and gives the records in time order.
SurveyReadings MergeSurvey(std::span<const RecordSet> recordings, std::span<const QString> paths,
                           std::int64_t from, std::int64_t to, bool onPcClock = false);
