// The feedback delay: the time glide after a reset, where the echoes land and how the
// fractional read splits an impulse between neighbouring samples.
#include "fx/FxBus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

fx::FxBus delayOnlyBus (double sampleRate, float timeMs, float feedback)
{
    fx::FxParams p;
    p.dlyTimeMs = timeMs;
    p.dlyFeedback = feedback;
    p.dlyMix = 1.0f; // wet only, so the dry impulse does not mask the echoes
    fx::FxBus bus;
    bus.prepare (sampleRate);
    bus.setParams (p);
    bus.reset();
    return bus;
}

std::vector<float> impulseResponse (fx::FxBus& bus, int frames)
{
    std::vector<float> out (static_cast<std::size_t> (frames));
    for (int n = 0; n < frames; ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f;
        float r = l;
        bus.process (l, r);
        EXPECT_EQ (l, r);
        out[std::size_t (n)] = l;
    }
    return out;
}

TEST (DelayTest, TimeGlidesUpFromZeroAfterReset)
{
    fx::FxBus bus = delayOnlyBus (48000.0, 250.0f, 0.6f);
    ASSERT_EQ (bus.delay.timeTarget, 12000.0f);
    EXPECT_EQ (bus.delay.timeSamples, 0.0f);
    EXPECT_EQ (bus.delay.feedback, bus.delay.feedbackTarget);
    EXPECT_EQ (bus.delay.mix, bus.delay.mixTarget);

    for (int n = 0; n < 2000; ++n)
    {
        float l = 0.0f, r = 0.0f;
        bus.process (l, r);
    }
    // One time constant of the 0.0005 glide is 2000 frames: 1 - 1/e of the way.
    const float reached = bus.delay.timeSamples / bus.delay.timeTarget;
    EXPECT_NEAR (reached, 1.0 - std::exp (-1.0), 0.002);
}

TEST (DelayTest, ResetRestartsTheGlideButKeepsTheTarget)
{
    fx::FxBus bus = delayOnlyBus (44100.0, 300.0f, 0.2f);
    for (int n = 0; n < 20000; ++n)
    {
        float l = 0.25f, r = -0.25f;
        bus.process (l, r);
    }
    ASSERT_GT (bus.delay.timeSamples, 0.9f * bus.delay.timeTarget);
    const float target = bus.delay.timeTarget;
    bus.reset();
    EXPECT_EQ (bus.delay.timeSamples, 0.0f);
    EXPECT_EQ (bus.delay.timeTarget, target);
    EXPECT_EQ (bus.delay.writeIndex, 0);
}

struct EchoCase
{
    double sampleRate;
    float timeMs;
    int expectedDistance;
};

class DelayEchoTest : public testing::TestWithParam<EchoCase>
{
};

TEST_P (DelayEchoTest, EchoesArriveEveryDelayTimeScaledByFeedback)
{
    const EchoCase c = GetParam();
    fx::FxBus bus = delayOnlyBus (c.sampleRate, c.timeMs, 0.5f);
    ASSERT_EQ (bus.delay.timeTarget, float (c.expectedDistance));
    bus.delay.timeSamples = bus.delay.timeTarget; // skip the glide from zero

    const int d = c.expectedDistance;
    const std::vector<float> out = impulseResponse (bus, 3 * d + 10);
    for (int n = 0; n < int (out.size()); ++n)
    {
        const float expected = n == d ? 1.0f : n == 2 * d ? 0.5f : n == 3 * d ? 0.25f : 0.0f;
        ASSERT_EQ (out[std::size_t (n)], expected) << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Times, DelayEchoTest,
                          testing::Values (EchoCase { 48000.0, 250.0f, 12000 },
                                           EchoCase { 44100.0, 250.0f, 11025 },
                                           EchoCase { 48000.0, 500.0f, 24000 },
                                           EchoCase { 44100.0, 1000.0f, 44100 }));

TEST (DelayTest, FractionalTimeSplitsTheImpulseBetweenNeighbours)
{
    fx::FxBus bus = delayOnlyBus (48000.0, 100.0f, 0.0f);
    bus.delay.timeTarget = 100.25f;
    bus.delay.timeSamples = 100.25f;
    const std::vector<float> out = impulseResponse (bus, 200);
    for (int n = 0; n < 200; ++n)
    {
        const float expected = n == 100 ? 0.75f : n == 101 ? 0.25f : 0.0f;
        ASSERT_EQ (out[std::size_t (n)], expected) << "frame " << n;
    }
}

TEST (DelayTest, LongestTimeStaysInsideTheBuffer)
{
    fx::FxBus bus = delayOnlyBus (44100.0, 1000.0f, 0.95f);
    bus.delay.timeSamples = bus.delay.timeTarget;
    // Run past a full buffer wrap with the feedback at its cap: the recirculating
    // impulse must keep arriving at one-second spacing and decay by 0.95 each time.
    const std::vector<float> out = impulseResponse (bus, 3 * 44100 + 1);
    EXPECT_EQ (out[44100], 1.0f);
    EXPECT_EQ (out[2 * 44100], 0.95f);
    EXPECT_EQ (out[3 * 44100], 0.95f * 0.95f);
}

} // namespace
