/*
 * Builds the block that the dialog tests start from, along with helpers for comparing blocks and
 * spelling range messages.
 */
#include "TestBlocks.h"

#include <cstring>

BlockBytes Bytes(const ParamBlock &block)
{
    // Copying the object's memory brings every byte into the comparison, reserved ones included.
    BlockBytes bytes;
    std::memcpy(bytes.data(), &block, sizeof block);
    return bytes;
}

ParamBlock ProgrammedBlock()
{
    ParamBlock block = ZeroParamBlock();
    block.address = 42;
    // Ten characters fill the serial completely, with no terminator.
    std::memcpy(block.serialNumber, "SN00012345", 10);
    const QString name = QStringLiteral("Workshop east");
    for (qsizetype i = 0; i < name.size(); ++i)
        block.testName[i] = name.at(i).unicode();
    // The name has 13 characters, so index 13 keeps its zero as terminator and the marks fill 14
    // to 17. They reveal code that reads or clears past the end.
    for (int i = static_cast<int>(name.size()) + 1; i < 18; ++i)
        block.testName[i] = static_cast<std::uint16_t>(0x4100 + i); // beyond the terminator
    block.reserved47[0] = 0xA1;
    block.reserved47[1] = 0xA2;
    block.spareWord = 0xBEEF;
    block.totalRecords = 2000;
    block.intervalValue = 10;
    block.intervalUnit = 0;
    block.workLedPeriod = 20;
    block.unitBits = 0x50;
    block.sampleSpeed = 0;
    block.alarmLow = 450;
    block.alarmHigh = 1200;
    block.weighting = 0;
    block.alarmMode = 2;
    block.settingTime = 0x6A3C1F00;
    block.startMode = 0;
    block.startTime = 0x6A3C2000;
    block.testRecords = 777;
    block.lowAlarmSeen = 1;
    block.highAlarmSeen = 3;
    block.reserved77[0] = 0xC1;
    block.reserved77[1] = 0xC2;
    block.reserved77[2] = 0xC3;
    return block;
}

QString RangeText(int zeroWidthSpaces, const QString &rest)
{
    return QStringLiteral("The value range ") + QString(zeroWidthSpaces, QChar(0x200B)) + rest;
}
