#pragma once
// Bitmaps and icons of the program, addressed by the numbers the code knows them by. They are
// compiled into the program (res.qrc) under ":/res/<number>.png".

#include <QString>
#include <array>

enum ResourceId : int {
    ResAppIcon = 127,         // ":/res/127-<size>.png", sizes in kAppIconSizes
    ResToolbar = 128,         // ":/res/128/<command id>.png", 16 x 16 (and @2x)
    ResBackgroundTile = 153,  // 30 x 38, meter view background
    ResStatusLampFirst = 316, // ten 16 x 16 lamps, 316 + index
    ResStatusLampLast = 325,
    ResMeterFace = 328,       // 416 x 397
    ResSmallDigits = 335,     // 209 x 37
    ResLargeDigits = 336,     // 610 x 120
};

inline constexpr std::array<int, 4> kAppIconSizes{16, 32, 48, 256};

// Makes the compiled-in resources available; call once before loading any (cheap to repeat).
void InitOrvResources();

// ":/res/<id>.png"
QString ResourcePath(int id);
// ":/res/128/<commandId>.png"; Qt picks the @2x image on high-density screens.
QString ToolbarIconPath(int commandId);
// ":/res/127-<size>.png"
QString AppIconPath(int size);
