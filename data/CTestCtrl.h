#pragma once
// Holder of the instrument data shared by the whole program: the programmed parameter block,
// the block of the recording held in the instrument, the last live values, and the fonts of
// the meter display.

#include "FontDesc.h"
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

    FontDesc font14;
    FontDesc font18;
    FontDesc font60;
    FontDesc font36;
    FontDesc fontArial24;
    FontDesc font50;

    ParamBlock g_ParamSet;    // programmed settings
    ParamBlock g_RecParamSet; // parameters of the recording in the instrument
    LiveValues g_LiveValues;
};
