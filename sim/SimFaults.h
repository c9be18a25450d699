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
    // adds 1..4 bytes, Corrupt is a burst of line noise (below), Echo changes the segment or
    // block number where the reply has one and the command echo otherwise, Ident names another
    // model.
    //
    // A burst starts at any data bit of the reply (the last byte's too), in the order the line
    // carries them (each byte least significant bit first), and lasts kMaxBurstBits bit times
    // at most: its first and last bits are flipped, each between them by even chance. So one
    // or two neighbouring bytes change, by one bit or several. A burst that long or shorter
    // always changes the reply's 8-bit sum; noise that flips bits further apart can leave the
    // sum as it was, which no sum can see.
    void Apply(SimFault fault, std::vector<std::uint8_t> &reply);

    static constexpr int kMaxBurstBits = 8;

private:
    void Burst(std::vector<std::uint8_t> &reply);

    SimFaultRates m_rates;
    SimRandom m_random;
};
