#pragma once
// Texts and flags the meter draws from the live values.

#include "LiveValues.h"

#include <QString>

struct LiveTexts {
    QString dateTimeText;
    QString dateText;
    QString timeText;
    QString recordCountText;
    QString readingText; // "%5.1f"
    QString lowLimitText;
    QString highLimitText;
    int underFlag = 0;     // reading at or below the rounded lower limit
    int overFlag = 0;      // reading at or above the rounded upper limit
    int speedCode = 0;     // high nibble of modeBits
    int weightingCode = 0; // low nibble of modeBits
};

// Does nothing when either is missing; otherwise rebuilds every field.
void BuildLiveTexts(const LiveValues *live, LiveTexts *texts, int deviceType);

// "1Days 2Hours 3Minutes 4Seconds ": the non-zero parts, each followed by one blank.
QString DurationText(std::int64_t seconds);
