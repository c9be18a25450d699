#pragma once
// A font described as data: the meter draws with these, the views turn them into real fonts.

#include <QString>

struct FontDesc {
    QString face;
    int height = 0; // pixels (logical units)
    int width = 0;  // average character width in pixels; 0 = the face's own
    int weight = 400; // 100-1000 scale; the meter asks for 1100, passed on unchanged
};
