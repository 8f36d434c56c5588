// The chorus: its start after a reset, a 10 ms centre delay with no repeats, and the
// delay swing measured from the output of a ramp.
#include "fx/FxBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

fx::FxBus chorusOnlyBus (double sampleRate, float rateHz, float depth, float mix)
{
    fx::FxParams p;
    p.choRateHz = rateHz;
    p.choDepth = depth;
    p.choMix = mix;
    fx::FxBus bus;
    bus.prepare (sampleRate);
    bus.setParams (p);
    bus.reset();
    return bus;
}

TEST (ChorusTest, StartsAtItsTargetsAfterReset)
{
    fx::FxBus bus = chorusOnlyBus (48000.0, 3.0f, 0.7f, 0.4f);
    for (int n = 0; n < 5000; ++n)
    {
        float l = 0.3f, r = -0.2f;
        bus.process (l, r);
    }
    fx::FxParams p;
    p.choRateHz = 6.0f;
    p.choDepth = 0.2f;
    p.choMix = 0.9f;
    bus.setParams (p);
    bus.reset();

    const fx::Chorus& c = bus.chorus;
    EXPECT_EQ (c.rate, 6.0f);
    EXPECT_EQ (c.depth, 0.2f);
    EXPECT_EQ (c.mix, 0.9f);
    EXPECT_EQ (c.phase, 0.0);
    EXPECT_EQ (c.writeIndex, 0);
    EXPECT_TRUE (
        std::all_of (c.bufferL.begin(), c.bufferL.end(), [] (float s) { return s == 0.0f; }));
    EXPECT_TRUE (
        std::all_of (c.bufferR.begin(), c.bufferR.end(), [] (float s) { return s == 0.0f; }));
}

class ChorusCentreTest : public testing::TestWithParam<double>
{
};

// At depth 0 the chorus is a plain 10 ms delay; without feedback it repeats nothing.
TEST_P (ChorusCentreTest, DepthZeroIsASingleTenMillisecondEcho)
{
    const double rate = GetParam();
    fx::FxBus bus = chorusOnlyBus (rate, 0.8f, 0.0f, 1.0f);
    const int echoAt = int (rate / 100.0);
    for (int n = 0; n < 3 * bus.chorus.bufferSize; ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f;
        float r = l;
        bus.process (l, r);
        const float expected = n == echoAt ? 1.0f : 0.0f;
        ASSERT_EQ (l, expected) << "frame " << n;
        ASSERT_EQ (r, expected) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, ChorusCentreTest, testing::Values (44100.0, 48000.0));

// A ramp through a fully wet chorus comes out as the ramp delayed: input n minus output n
// is the delay in samples at frame n, interpolation included.
struct Swing
{
    std::vector<double> left, right;
};

Swing measureSwing (double sampleRate, float rateHz, float depth, int frames)
{
    fx::FxBus bus = chorusOnlyBus (sampleRate, rateHz, depth, 1.0f);
    Swing swing;
    for (int n = 0; n < frames; ++n)
    {
        float l = float (n), r = float (n);
        bus.process (l, r);
        swing.left.push_back (double (n) - double (l));
        swing.right.push_back (double (n) - double (r));
    }
    // The first 15 ms read from the silence before the ramp started.
    const auto settled = std::size_t (bus.chorus.bufferSize);
    swing.left.erase (swing.left.begin(), swing.left.begin() + long (settled));
    swing.right.erase (swing.right.begin(), swing.right.begin() + long (settled));
    return swing;
}

struct SwingCase
{
    float depth;
    double minMs, maxMs;
};

class ChorusSwingTest : public testing::TestWithParam<SwingCase>
{
};

TEST_P (ChorusSwingTest, DelaySwingsAroundTenMilliseconds)
{
    const SwingCase c = GetParam();
    const double rate = 48000.0;
    const Swing swing = measureSwing (rate, 2.0f, c.depth, 48000);
    for (const auto* channel : { &swing.left, &swing.right })
    {
        const auto [lo, hi] = std::minmax_element (channel->begin(), channel->end());
        EXPECT_NEAR (*lo, c.minMs * rate / 1000.0, 0.05);
        EXPECT_NEAR (*hi, c.maxMs * rate / 1000.0, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P (Depths, ChorusSwingTest,
                          testing::Values (SwingCase { 0.0f, 10.0, 10.0 },
                                           SwingCase { 0.5f, 7.5, 12.5 },
                                           SwingCase { 1.0f, 5.0, 15.0 }));

// The right LFO runs a quarter cycle ahead, so the right delay now is the left delay a
// quarter period later. This also pins the LFO rate.
TEST (ChorusTest, RightDelayLeadsLeftByAQuarterCycle)
{
    const double rate = 48000.0;
    const float lfoHz = 2.5f;
    const Swing swing = measureSwing (rate, lfoHz, 1.0f, 48000);
    const auto quarter = std::size_t (rate / (4.0 * lfoHz)); // 4800 frames
    double worst = 0.0;
    for (std::size_t n = 0; n + quarter < swing.left.size(); ++n)
        worst = std::max (worst, std::abs (swing.right[n] - swing.left[n + quarter]));
    EXPECT_LT (worst, 0.05);
}

TEST (ChorusTest, RateOfZeroRunsTheLfoAtOneTwentiethHertz)
{
    // A 20 s cycle: after the last of the frames the left delay has risen from the
    // centre by the swing times sin(2 pi 0.05 t).
    const double rate = 44100.0;
    const int frames = 44100 + 2213;
    const Swing swing = measureSwing (rate, 0.0f, 1.0f, frames);
    const double t = frames / rate;
    const double expectedRise = std::sin (2.0 * 3.14159265358979 * 0.05 * t);
    const double rise = (swing.left.back() - 0.01 * rate) / (0.005 * rate);
    EXPECT_NEAR (rise, expectedRise, 0.002);
}

} // namespace
