#pragma once
// The occupational noise figures of AssessOccupational taken a reading at a time: running sums of
// each rule's dose shares, the exposure time and the energy.

#include "OccupationalNoise.h"

class OccupationalNoiseAccumulator
{
public:
    OccupationalNoiseAccumulator(LevelWeighting weighting, bool fast);

    // A reading the assessment counts (the caller leaves out excluded ones), standing for seconds;
    // a level that is not a number, or no seconds, counts for nothing, as in AssessOccupational.
    void Add(float level, int seconds);

    // What AssessOccupational gives over the readings added.
    OccupationalNoise Result() const;

private:
    LevelWeighting m_weighting;
    bool m_fast;
    OccupationalDoseSums m_doses;
    RunningLeqSum m_energy;
};
