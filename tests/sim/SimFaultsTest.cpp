/*
 * Checks the fault generator in its two halves: drawing a fault for a command from rates and a
 * seed, and applying a given fault to the bytes of a reply. Hand-made replies of each shape are
 * spoilt and compared with their clean copies, then put to the acceptance rules or the checksum
 * that a real exchange would meet. Both halves must repeat exactly for a given seed, since the
 * download tests rely on that.
 */
#include "Protocol.h"
#include "PaddedBytes.h"
#include "SimFaults.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a new generator on each call, so equal arguments start the same sequence from its
// beginning.
std::vector<SimFault> Draws(const SimFaultRates &rates, std::uint64_t seed, std::uint8_t command, int n)
{
    SimFaults faults(rates, seed);
    std::vector<SimFault> out;
    for (int i = 0; i < n; ++i)
        out.push_back(faults.Draw(command));
    return out;
}

TEST(SimFaults, ASeedNamesOneSequence)
{
    SimFaultRates rates;
    rates.drop = 0.2;
    rates.echo = 0.2;
    EXPECT_EQ(Draws(rates, 7, Command::kReadRecords, 200), Draws(rates, 7, Command::kReadRecords, 200));
    EXPECT_NE(Draws(rates, 7, Command::kReadRecords, 200), Draws(rates, 8, Command::kReadRecords, 200));
}

TEST(SimFaults, RatesAreKept)
{
    SimFaultRates none;
    for (SimFault f : Draws(none, 1, Command::kIdentify, 100))
        EXPECT_EQ(f, SimFault::None);

    SimFaultRates rates;
    rates.drop = 0.3;
    int drops = 0;
    for (SimFault f : Draws(rates, 3, Command::kReadRecords, 10000))
        drops += f == SimFault::Drop;
    // 3000 drops are expected with a standard deviation of about 46, so 250 leaves more than five
    // of them either way. The seed is fixed, so the count is the same on every run.
    EXPECT_NEAR(drops, 3000, 250);

    SimFaultRates ident;
    ident.ident = 1;
    EXPECT_EQ(Draws(ident, 1, Command::kLiveValues, 1).front(), SimFault::None); // identification only
    EXPECT_EQ(Draws(ident, 1, Command::kIdentify, 1).front(), SimFault::Ident);
}

Bytes Identity() { return {'Z', 0, 'Z', 'N', '5', '0', '4', 0, 0, 0, 0x2B}; }

// A full reply of 31 bytes for block 258: the number stands in bytes 2 and 3, high byte first, as
// 0x01 * 256 + 0x02.
Bytes BlockReply()
{
    return PaddedBytes({'Z', 0x08, 0x01, 0x02}, 31, 0x33);
}

Bytes SegmentReply()
{
    return PaddedBytes({'Z', 0x05, 0x01}, 31, 0x44);
}

// Only the length both share is compared, so an empty result for a shortened reply means it is an
// unchanged beginning of the clean one.
std::vector<std::size_t> Differences(const Bytes &a, const Bytes &b)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

TEST(SimFaults, EachFaultSpoilsTheReplyItsOwnWay)
{
    SimFaults faults({}, 11);
    // Lengths and changed bytes are picked at random, so the ranges are tried over 50 rounds, each
    // from a fresh reply.
    for (int round = 0; round < 50; ++round) {
        Bytes r = BlockReply();
        faults.Apply(SimFault::Drop, r);
        EXPECT_TRUE(r.empty());

        r = BlockReply();
        faults.Apply(SimFault::Short, r);
        EXPECT_GE(r.size(), 1u);
        EXPECT_LT(r.size(), 31u);
        EXPECT_TRUE(Differences(r, BlockReply()).empty());
        EXPECT_FALSE(AcceptReply(r, BlockRule(258)));

        r = BlockReply();
        faults.Apply(SimFault::Long, r);
        EXPECT_GT(r.size(), 31u);
        EXPECT_LE(r.size(), 35u);
        EXPECT_FALSE(AcceptReply(r, BlockRule(258)));

        r = BlockReply();
        faults.Apply(SimFault::Echo, r);
        const auto blockDiff = Differences(r, BlockReply());
        ASSERT_EQ(blockDiff.size(), 1u);
        // An echo fault hits one byte of the block number, so the reply looks like the answer to
        // another request.
        EXPECT_TRUE(blockDiff[0] == 2 || blockDiff[0] == 3);
        EXPECT_FALSE(AcceptReply(r, BlockRule(258)));

        r = SegmentReply();
        faults.Apply(SimFault::Echo, r);
        EXPECT_EQ(Differences(r, SegmentReply()), std::vector<std::size_t>{2});

        r = Identity();
        faults.Apply(SimFault::Echo, r);
        EXPECT_EQ(Differences(r, Identity()), std::vector<std::size_t>{1});

        r = Identity();
        faults.Apply(SimFault::Ident, r);
        // The length stays right, so the refusal has to come from the contents.
        EXPECT_EQ(r.size(), 11u);
        EXPECT_FALSE(AcceptReply(r, IdentifyRule()));
    }
}

// The bits of b that differ from a, as the line carries them: byte by byte, each least
// significant bit first.
std::vector<std::size_t> FlippedBits(const Bytes &a, const Bytes &b)
{
    // Bits are numbered through the whole reply: bit 7 of byte 0 is 7 and bit 0 of byte 1 is 8, so
    // a burst across two bytes still shows as neighbours. Both replies must have the same length.
    std::vector<std::size_t> bits;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (((a[i] ^ b[i]) >> bit) & 1)
                bits.push_back(8 * i + bit);
    return bits;
}

// The last byte must be the checksum of all those before it. The reply must not be empty.
bool SumHolds(const Bytes &r) { return r.back() == FrameChecksum(std::span(r).first(r.size() - 1)); }

TEST(SimFaults, CorruptIsABurstOfLineNoiseAnywhereThatTheSumSees)
{
    Bytes ack = {'Z', 0x03, 'U', 0};
    // The clean replies need valid sums first; otherwise a failing sum after the burst would prove
    // nothing.
    ack.back() = FrameChecksum(std::span(ack).first(3));
    Bytes block = BlockReply();
    block.back() = FrameChecksum(std::span(block).first(30));
    for (const Bytes &clean : {block, ack}) {
        SCOPED_TRACE(clean.size());
        SimFaults faults({}, 5);
        std::vector<int> hits(clean.size(), 0);
        int severalBits = 0;
        int twoBytes = 0;
        for (int round = 0; round < 4000; ++round) {
            Bytes r = clean;
            faults.Apply(SimFault::Corrupt, r);
            ASSERT_EQ(r.size(), clean.size());
            const std::vector<std::size_t> bits = FlippedBits(clean, r);
            ASSERT_FALSE(bits.empty());
            EXPECT_LT(bits.back() - bits.front(), static_cast<std::size_t>(SimFaults::kMaxBurstBits));
            EXPECT_FALSE(SumHolds(r)) << round;
            severalBits += bits.size() > 1;
            const std::vector<std::size_t> bytes = Differences(clean, r);
            // A burst that crosses a byte boundary changes two bytes. The minimum counts below
            // make sure such bursts, and those of several bits, really occur among the 4000.
            twoBytes += bytes.size() == 2;
            for (std::size_t at : bytes)
                ++hits[at];
        }
        // 4000 bursts over 31 bytes are well over a hundred for each, so a byte never hit means
        // the generator leaves it out.
        for (std::size_t at = 0; at < hits.size(); ++at)
            EXPECT_GT(hits[at], 0) << "byte " << at << " never hit"; // the last byte too
        EXPECT_GT(severalBits, 1000);
        EXPECT_GT(twoBytes, 100);
    }

    // A seed names one run of bursts.
    SimFaults a({}, 9);
    // Both generators advance with each burst, so twenty rounds compare the sequence and not just
    // its first draw.
    SimFaults b({}, 9);
    for (int round = 0; round < 20; ++round) {
        Bytes ra = block;
        Bytes rb = block;
        a.Apply(SimFault::Corrupt, ra);
        b.Apply(SimFault::Corrupt, rb);
        EXPECT_EQ(ra, rb);
    }
}

} // namespace
