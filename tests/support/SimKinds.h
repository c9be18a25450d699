#pragma once
// Tests that run over both simulated bridges: the instrument alone, and the CH9326 backend over
// the simulated chip. INSTANTIATE_TEST_SUITE_P(Bridges, Suite, kBothSimKinds, SimKindName).

#include "BridgeFactory.h"

#include <gtest/gtest.h>

#include <string>

inline const auto kBothSimKinds = ::testing::Values(SimKind::Instrument, SimKind::Chip);

inline std::string SimKindName(const ::testing::TestParamInfo<SimKind> &param)
{
    return param.param == SimKind::Chip ? "Chip" : "Instrument";
}
