/*
 * Gives a new CTestCtrl its two parameter blocks from ZeroParamBlock and its fonts. CreateFonts,
 * called by the constructor, walks a table that pairs a pointer to each font member with its face
 * and sizes, so changing a font means editing its row.
 */
#include "CTestCtrl.h"

int g_nDevType = kNoiseLoggerType;

namespace {

struct MeterFont {
    FontDesc CTestCtrl::*member;
    const char *face;
    int height;
    int width;
    int weight;
};

const MeterFont kMeterFonts[] = {
    {&CTestCtrl::font14, "Courier New", 14, 7, 800},
    {&CTestCtrl::font18, "Courier New", 18, 9, 400},
    {&CTestCtrl::font60, "Courier New", 60, 20, 700},
    {&CTestCtrl::font36, "Courier New", 36, 14, 1100},
    {&CTestCtrl::fontArial24, "Arial", 24, 10, 900},
    {&CTestCtrl::font50, "Courier New", 50, 16, 1100},
};

} // namespace

CTestCtrl::CTestCtrl()
    : g_ParamSet(ZeroParamBlock()), g_RecParamSet(ZeroParamBlock())
{
    CreateFonts();
}

CTestCtrl::~CTestCtrl() = default;

void CTestCtrl::CreateFonts()
{
    for (const MeterFont &f : kMeterFonts)
        this->*f.member = FontDesc{QString::fromLatin1(f.face), f.height, f.width, f.weight};
}
