#pragma once
// Holder of the instrument data shared by the whole program: the programmed parameter block,
// the block of the recording held in the instrument, the last live values, and the fonts of
// the meter display.

#include "FontSpec.h"
#include "LiveValues.h"
#include "ParamBlock.h"

// The model served by this program: the ZN-504 sound level logger.
inline constexpr int kNoiseLoggerType = 10;
// Device type of the connected instrument; always the noise logger.
extern int g_nDevType;

class CTestCtrl
{
public:
    CTestCtrl();
    virtual ~CTestCtrl();

    // Builds the six meter fonts anew from the table.
    void CreateFonts();

    FontSpec font14;
    FontSpec font18;
    FontSpec font60;
    FontSpec font36;
    FontSpec fontArial24;
    FontSpec font50;

    ParamBlock g_ParamSet;    // programmed settings
    ParamBlock g_RecParamSet; // parameters of the recording in the instrument
    LiveValues g_LiveValues;
};
