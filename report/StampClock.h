#pragma once
// The trend chart's reading of stamps for times of a clock: the instrument's wall clock is shown
// as it is, the PC's times on the local clock. Every place that charts readings takes it from
// here, so a recording's chart labels agree with its list.

#include "DeviceTime.h"
#include "TrendState.h"

inline TrendStampClock StampClockOf(TimeBase base)
{
    return base == TimeBase::Instrument ? TrendStampClock::Wall : TrendStampClock::Local;
}
