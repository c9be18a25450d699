#pragma once
// The texts a parameter list shows for a ParamBlock, addressed by row id. Row ids are places in
// a table of 24 parameter titles shared by the logger family; the noise logger uses thirteen.

#include "ParamBlock.h"

#include <QString>
#include <array>
#include <span>

enum ParamRow : int {
    RowAddress = 0,
    RowSerialNumber = 1,
    RowTestName = 2,
    RowSettingTime = 3,
    RowTotalRecords = 4,
    RowRecordInterval = 5,
    RowStartMode = 7,
    RowNoiseAlarm = 10,
    RowNoiseSampleLevel = 13,
    RowNoiseLevel = 14,
    RowStartTime = 15,
    RowTestRecords = 16,
    RowIsNoiseAlarm = 19,
};

inline constexpr int kParamRowCount = 24;

struct ParamTexts {
    std::array<QString, kParamRowCount> text;
    const QString &operator[](int row) const { return text.at(static_cast<std::size_t>(row)); }
    void Clear() { text.fill(QString()); }
};

// Title of a row id ("Address", ...); empty for ids the noise logger does not use.
QString ParamRowTitle(int row);

// Row ids a list shows for a device type, in order (empty for an unknown type).
std::span<const int> ParamRowsOf(int deviceType);

// Clears texts; then, when block is given, fills the rows of the device type.
void BuildParamTexts(ParamTexts &texts, const ParamBlock *block, int deviceType);

// A limit in tenths of a dB rounded to whole dB: 300 → 30, 304 → 30, 305 → 31.
int RoundLimit(std::uint16_t tenths);
