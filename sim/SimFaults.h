#pragma once
// Faults on the simulated line, drawn per exchange from a seeded generator so that a seed and a
// set of rates give the same faults on every run.

#include "SimOptions.h"
#include "SimRandom.h"

#include <cstdint>
#include <vector>

enum class SimFault { None, Drop, Short, Long, Corrupt, Echo, Ident };

class SimFaults
{
public:
    SimFaults(const SimFaultRates &rates, std::uint64_t seed);

    // The fault of one exchange. Every kind is drawn each time (in a fixed order, the first hit
    // wins), so one kind's rate does not shift the draws of the others; wrong identification
    // applies to identification replies only.
    SimFault Draw(std::uint8_t command);

    // Changes a reply as the fault says: Drop empties it, Short cuts it to 1..len-1 bytes, Long
    // adds 1..4 bytes, Corrupt changes one byte, Echo changes the segment or block number where
    // the reply has one and the command echo otherwise, Ident names another model.
    void Apply(SimFault fault, std::vector<std::uint8_t> &reply);

private:
    SimFaultRates m_rates;
    SimRandom m_random;
};
