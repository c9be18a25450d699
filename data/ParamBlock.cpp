/*
 * Builds the zeroed and default parameter blocks and converts a block's interval to seconds.
 */
#include "ParamBlock.h"

#include <cstring>

ParamBlock ZeroParamBlock()
{
    ParamBlock block;
    std::memset(&block, 0, sizeof block);
    return block;
}

ParamBlock DefaultParamBlock()
{
    // Fields not set below stay zero, so the interval of 5 is in seconds; the alarm limits are
    // 30.0 and 130.0 dB.
    ParamBlock block = ZeroParamBlock();
    block.address = 1;
    block.totalRecords = 100;
    block.intervalValue = 5;
    block.workLedPeriod = 1;
    block.alarmLow = 300;
    block.alarmHigh = 1300;
    return block;
}

std::uint32_t IntervalSeconds(const ParamBlock &block)
{
    switch (block.intervalUnit) {
    case 1: return block.intervalValue * 60u;
    case 2: return block.intervalValue * 3600u;
    default: return block.intervalValue;
    }
}
