// The min/max pyramid: a run's extremes equal a plain scan for every length and
// position around the block edges, follow single writes, and cost little memory.

#include "TrendEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<float> Values(int n, std::uint32_t seed)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        v.push_back(float(seed >> 16) / 100.0f - 300.0f);
    }
    return v;
}

TrendExtent Scan(const std::vector<float>& v, int first, int last)
{
    TrendExtent e;
    for (int i = first; i <= last; ++i)
        e.Add(v[std::size_t(i)]);
    return e;
}

// Ends of runs: on, just before and just after a few multiples of 8, 64, 512
// and 4096, and the ends of the values.
std::vector<int> Edges(int n)
{
    std::vector<int> edges;
    for (int e : {0, 1, n - 2, n - 1})
        if (e >= 0 && e < n)
            edges.push_back(e);
    for (int block : {8, 64, 512, 4096})
        for (int k : {1, 2, 3, 7})
            for (int d : {-1, 0, 1})
                if (k * block + d < n)
                    edges.push_back(k * block + d);
    return edges;
}

void ExpectSame(const TrendExtent& got, const TrendExtent& want, int first, int last)
{
    // Compared as bits: an infinite or empty extent must match exactly too.
    EXPECT_EQ(got.low, want.low) << first << ".." << last;
    EXPECT_EQ(got.high, want.high) << first << ".." << last;
}

} // namespace

TEST(TrendEnvelope, ExtentsEqualAPlainScanForEveryRunAroundTheBlockEdges)
{
    for (int n : {1, 7, 8, 9, 63, 64, 65, 511, 512, 513, 4096, 4097, 40000}) {
        SCOPED_TRACE(n);
        const std::vector<float> v = Values(n, std::uint32_t(n));
        TrendEnvelope envelope;
        envelope.Refresh(v);
        ASSERT_TRUE(envelope.Covers(v.size()));
        const std::vector<int> edges = Edges(n);
        for (int first : edges)
            for (int last : edges)
                if (first <= last)
                    ExpectSame(envelope.Extent(v, first, last), Scan(v, first, last), first, last);
        EXPECT_TRUE(envelope.Extent(v, 5, 4).Empty());
    }
}

TEST(TrendEnvelope, NotANumberCountsAsHighestAndInfinitiesAsThemselves)
{
    std::vector<float> v(200, 50.0f);
    v[70] = std::numeric_limits<float>::quiet_NaN();
    v[130] = -std::numeric_limits<float>::infinity();
    TrendEnvelope envelope;
    envelope.Refresh(v);
    struct Case { int first; int last; float low; float high; };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 199, -inf, inf}, {64, 127, 50.0f, inf}, {70, 70, inf, inf}, {71, 129, 50.0f, 50.0f},
        {128, 191, -inf, 50.0f}, {0, 69, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        const TrendExtent e = envelope.Extent(v, c.first, c.last);
        EXPECT_EQ(e.low, c.low) << c.first << ".." << c.last;
        EXPECT_EQ(e.high, c.high) << c.first << ".." << c.last;
    }
}

TEST(TrendEnvelope, FollowsWritesAndNewSizesOnlyAfterARefresh)
{
    std::vector<float> v = Values(5000, 7);
    TrendEnvelope envelope;
    EXPECT_FALSE(envelope.Covers(v.size()));
    envelope.Refresh(v);

    // Writes at block edges, each seen by the runs over it once refreshed.
    for (int index : {0, 7, 8, 63, 64, 511, 512, 4095, 4096, 4999}) {
        v[std::size_t(index)] = 1000.0f + float(index);
        envelope.Touch(index);
        EXPECT_FALSE(envelope.Covers(v.size()));
        envelope.Refresh(v);
        ASSERT_TRUE(envelope.Covers(v.size()));
        ExpectSame(envelope.Extent(v, 0, 4999), Scan(v, 0, 4999), 0, 4999);
        ExpectSame(envelope.Extent(v, index / 8 * 8, 4999), Scan(v, index / 8 * 8, 4999), index / 8 * 8, 4999);
    }
    // A lowered value that was a block's maximum.
    v[4096] = -1000.0f;
    envelope.Touch(4096);
    envelope.Refresh(v);
    ExpectSame(envelope.Extent(v, 0, 4999), Scan(v, 0, 4999), 0, 4999);

    // Fewer values: everything is rebuilt.
    v.resize(3000);
    EXPECT_FALSE(envelope.Covers(v.size()));
    envelope.Refresh(v);
    ExpectSame(envelope.Extent(v, 0, 2999), Scan(v, 0, 2999), 0, 2999);
    envelope.Invalidate();
    EXPECT_FALSE(envelope.Covers(v.size()));
}

TEST(TrendEnvelope, ValuesItWasNotBuiltFromAreScannedNotMisread)
{
    std::vector<float> v(100, 1.0f);
    TrendEnvelope envelope;
    envelope.Refresh(v);
    v.push_back(9.0f);   // one more than the blocks know of
    v[50] = 5.0f;
    ExpectSame(envelope.Extent(v, 0, 100), Scan(v, 0, 100), 0, 100);
}

TEST(TrendEnvelope, HoldsAboutOneByteAReading)
{
    // The blocks of 8 readings keep 8 bytes, the levels above an eighth more
    // each; a week of one reading a second.
    const std::vector<float> v(604800, 60.0f);
    TrendEnvelope envelope;
    envelope.Refresh(v);
    EXPECT_LE(envelope.Bytes(), v.size() * 5 / 4);
    EXPECT_GE(envelope.Bytes(), v.size());
    envelope.Release();
    EXPECT_EQ(envelope.Bytes(), 0u);
    EXPECT_FALSE(envelope.Covers(v.size()));
}
