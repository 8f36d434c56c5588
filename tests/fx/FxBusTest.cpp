// The effects bus as the processor drives it: sizing, parameter clamps, the identity at
// zero mix, channel independence, and reset.
#include "fx/FxBus.h"

#include "FxTestSignal.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using fxtest::bits;

using fxtest::Noise;

// The order matters: setParams turns the delay time into samples at the prepared rate, and reset
// then copies the targets into the smoothed values. The delay time is the exception, because it
// restarts at zero and glides up to its target after a reset.
fx::FxBus preparedBus (double sampleRate, const fx::FxParams& params)
{
    fx::FxBus bus;
    bus.prepare (sampleRate);
    bus.setParams (params);
    bus.reset(); // smoothed values start at their targets
    return bus;
}

// ---------------------------------------------------------------------------------------
struct SizeCase
{
    double requestedRate;
    double usedRate;
    // 50 ms rounded up plus 8 spare samples: at 22050 Hz, 1102.5 becomes 1103 and then 1111.
    int chorusSize;
    // 1.2 s rounded up plus 8, so the longest delay time of one second fits: at 48000 Hz, 57600 +
    // 8 = 57608.
    int delaySize;
};

class FxBusPrepareTest : public testing::TestWithParam<SizeCase>
{
};

TEST_P (FxBusPrepareTest, SizesEveryBufferForTheRate)
{
    const SizeCase c = GetParam();
    // Neither setParams nor reset runs here, so prepare alone has to set the sizes and put the
    // write positions at 0.
    fx::FxBus bus;
    bus.prepare (c.requestedRate);

    EXPECT_EQ (bus.chorus.sampleRate, c.usedRate);
    EXPECT_EQ (bus.delay.sampleRate, c.usedRate);
    EXPECT_EQ (bus.reverb.sampleRate, c.usedRate);

    EXPECT_EQ (bus.chorus.bufferSize, c.chorusSize);
    EXPECT_EQ (bus.chorus.bufferL.size(), std::size_t (c.chorusSize));
    EXPECT_EQ (bus.chorus.bufferR.size(), std::size_t (c.chorusSize));
    EXPECT_EQ (bus.delay.bufferSize, c.delaySize);
    EXPECT_EQ (bus.delay.bufferL.size(), std::size_t (c.delaySize));
    EXPECT_EQ (bus.delay.bufferR.size(), std::size_t (c.delaySize));
    EXPECT_EQ (bus.chorus.writeIndex, 0);
    EXPECT_EQ (bus.delay.writeIndex, 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, FxBusPrepareTest,
                          testing::Values (SizeCase { 44100.0, 44100.0, 2213, 52928 },
                                           SizeCase { 48000.0, 48000.0, 2408, 57608 },
                                           SizeCase { 96000.0, 96000.0, 4808, 115208 },
                                           SizeCase { 22050.0, 22050.0, 1111, 26468 },
                                           SizeCase { 0.0, 44100.0, 2213, 52928 },
                                           SizeCase { -48000.0, 44100.0, 2213, 52928 }));

// Calling prepare again must resize the lines yet leave the targets as setParams left them. The
// delay's timeTarget is not compared, because it counts samples and so belongs to one rate.
TEST (FxBusPrepareTest, ReSizesWhenTheRateChangesAndKeepsTargets)
{
    fx::FxBus bus = preparedBus (44100.0, fxtest::allEffectsMixedIn());
    const float rateTarget = bus.chorus.rateTarget;
    const float feedbackTarget = bus.delay.feedbackTarget;
    const float reverbMix = bus.reverb.mixTarget;

    bus.prepare (96000.0);
    EXPECT_EQ (bus.chorus.bufferSize, 4808);
    EXPECT_EQ (bus.delay.bufferSize, 115208);
    // The first left comb has a base length of 1116: 1116 * 1.6 * 96000 / 44100 is about 3887.02,
    // rounded up to 3888, plus 8.
    EXPECT_EQ (bus.reverb.leftChannel.combs[0].bufferSize, 3896);
    EXPECT_EQ (bus.chorus.rateTarget, rateTarget);
    EXPECT_EQ (bus.delay.feedbackTarget, feedbackTarget);
    EXPECT_EQ (bus.reverb.mixTarget, reverbMix);
}

// ---------------------------------------------------------------------------------------
struct ClampCase
{
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
    // or underscores.
    std::string name;
    std::function<void (fx::FxParams&)> set;
    std::function<float (const fx::FxBus&)> read;
    float expected;
};

class FxBusClampTest : public testing::TestWithParam<ClampCase>
{
};

// No frame is processed and reset is not called, so read has to look at what setParams writes
// directly: the targets, or the reverb's size and damping. The comparison is exact, with no
// tolerance for rounding.
TEST_P (FxBusClampTest, SetParamsLimitsEachValue)
{
    const ClampCase& c = GetParam();
    fx::FxBus bus;
    bus.prepare (48000.0);
    fx::FxParams p;
    c.set (p);
    bus.setParams (p);
    EXPECT_EQ (c.read (bus), c.expected);
}

const auto choRate = [] (const fx::FxBus& b) { return b.chorus.rateTarget; };
const auto choDepth = [] (const fx::FxBus& b) { return b.chorus.depthTarget; };
const auto choMix = [] (const fx::FxBus& b) { return b.chorus.mixTarget; };
const auto dlyTime = [] (const fx::FxBus& b) { return b.delay.timeTarget; };
const auto dlyFeedback = [] (const fx::FxBus& b) { return b.delay.feedbackTarget; };
const auto dlyMix = [] (const fx::FxBus& b) { return b.delay.mixTarget; };
const auto revMix = [] (const fx::FxBus& b) { return b.reverb.mixTarget; };
// Size and damping are not smoothed: setParams stores the clamped values straight into the reverb.
const auto revSize = [] (const fx::FxBus& b) { return b.reverb.size; };
const auto revDamp = [] (const fx::FxBus& b) { return b.reverb.damping; };

// The delay time at 48 kHz for 1 ms; anything shorter must give the same.
const float kOneMsAt48k = 48000.0f * (1.0f * 0.001f);

// Cases inside a range show that a legal value comes through untouched: 2.5 Hz stays, while 25 Hz
// becomes 10 and 5000 ms is cut to 1000 ms, which is 48000 samples. The last argument names each
// test after its case.
INSTANTIATE_TEST_SUITE_P (
    Fields, FxBusClampTest,
    testing::Values (
        ClampCase { "choRateZero", [] (fx::FxParams& p) { p.choRateHz = 0.0f; }, choRate, 0.05f },
        ClampCase { "choRateNegative", [] (fx::FxParams& p) { p.choRateHz = -3.0f; }, choRate,
                    0.05f },
        ClampCase { "choRateHigh", [] (fx::FxParams& p) { p.choRateHz = 25.0f; }, choRate, 10.0f },
        ClampCase { "choRateInRange", [] (fx::FxParams& p) { p.choRateHz = 2.5f; }, choRate, 2.5f },
        ClampCase { "choDepthLow", [] (fx::FxParams& p) { p.choDepth = -0.1f; }, choDepth, 0.0f },
        ClampCase { "choDepthHigh", [] (fx::FxParams& p) { p.choDepth = 1.5f; }, choDepth, 1.0f },
        ClampCase { "choMixLow", [] (fx::FxParams& p) { p.choMix = -1.0f; }, choMix, 0.0f },
        ClampCase { "choMixHigh", [] (fx::FxParams& p) { p.choMix = 2.0f; }, choMix, 1.0f },
        ClampCase { "dlyTimeBelowOneMs", [] (fx::FxParams& p) { p.dlyTimeMs = 0.5f; }, dlyTime,
                    kOneMsAt48k },
        ClampCase { "dlyTimeNegative", [] (fx::FxParams& p) { p.dlyTimeMs = -20.0f; }, dlyTime,
                    kOneMsAt48k },
        ClampCase { "dlyTimeAboveOneSecond", [] (fx::FxParams& p) { p.dlyTimeMs = 5000.0f; },
                    dlyTime, 48000.0f },
        ClampCase { "dlyTimeInRange", [] (fx::FxParams& p) { p.dlyTimeMs = 250.0f; }, dlyTime,
                    12000.0f },
        ClampCase { "dlyFeedbackHigh", [] (fx::FxParams& p) { p.dlyFeedback = 1.2f; }, dlyFeedback,
                    0.95f },
        ClampCase { "dlyFeedbackLow", [] (fx::FxParams& p) { p.dlyFeedback = -0.3f; }, dlyFeedback,
                    0.0f },
        ClampCase { "dlyMixHigh", [] (fx::FxParams& p) { p.dlyMix = 4.0f; }, dlyMix, 1.0f },
        ClampCase { "dlyMixLow", [] (fx::FxParams& p) { p.dlyMix = -4.0f; }, dlyMix, 0.0f },
        ClampCase { "revMixHigh", [] (fx::FxParams& p) { p.revMix = 1.01f; }, revMix, 1.0f },
        ClampCase { "revMixLow", [] (fx::FxParams& p) { p.revMix = -0.01f; }, revMix, 0.0f },
        ClampCase { "revSizeHigh", [] (fx::FxParams& p) { p.revSize = 3.0f; }, revSize, 1.0f },
        ClampCase { "revSizeLow", [] (fx::FxParams& p) { p.revSize = -3.0f; }, revSize, 0.0f },
        ClampCase { "revDampHigh", [] (fx::FxParams& p) { p.revDamp = 9.0f; }, revDamp, 1.0f },
        ClampCase { "revDampLow", [] (fx::FxParams& p) { p.revDamp = -9.0f; }, revDamp, 0.0f }),
    [] (const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

// Both times go through the same arithmetic on the same bus, so equality can be exact. The literal
// 44.1 needs a tolerance because 0.001f and the product are rounded.
TEST (FxBusClampTest, DelayTimeBelowOneMsIsExactlyOneMs)
{
    fx::FxBus bus;
    bus.prepare (44100.0);
    fx::FxParams p;
    p.dlyTimeMs = 1.0f;
    bus.setParams (p);
    const float oneMs = bus.delay.timeTarget;
    p.dlyTimeMs = 0.5f;
    bus.setParams (p);
    EXPECT_EQ (bus.delay.timeTarget, oneMs);
    EXPECT_NEAR (oneMs, 44.1f, 1.0e-4f);
}

// ---------------------------------------------------------------------------------------
// Settings that differ only outside the mixes: none of them may leak into the output.
class FxBusIdentityTest : public testing::TestWithParam<fx::FxParams>
{
};

// With a mix of exactly 0 the crossfade gives input * 1 + wet * 0, which equals the input as long
// as the wet signal is finite; an infinity or NaN there would come out as NaN. The 96000 frames
// run past a full wrap of the 57608-sample delay buffer.
TEST_P (FxBusIdentityTest, AllMixesAtZeroPassTheInputUnchanged)
{
    fx::FxBus bus = preparedBus (48000.0, GetParam());
    Noise noise (7);
    for (int n = 0; n < 96000; ++n)
    {
        const float inL = noise.next();
        const float inR = noise.next();
        float l = inL, r = inR;
        bus.process (l, r);
        ASSERT_EQ (l, inL) << "frame " << n;
        ASSERT_EQ (r, inR) << "frame " << n;
    }
}

fx::FxParams zeroMixes (fx::FxParams p)
{
    p.revMix = p.dlyMix = p.choMix = 0.0f;
    return p;
}

// The largest reverb without damping, the shortest delay at the feedback cap and the fastest,
// deepest chorus keep the wet paths busy, so a leak past the zero mixes would show.
fx::FxParams extremeButDry()
{
    fx::FxParams p;
    p.revSize = 1.0f;
    p.revDamp = 0.0f;
    p.dlyTimeMs = 1.0f;
    p.dlyFeedback = 0.95f;
    p.choRateHz = 10.0f;
    p.choDepth = 1.0f;
    return zeroMixes (p);
}

// The default-constructed case passes only if FxParams starts with all three mixes at zero.
INSTANTIATE_TEST_SUITE_P (Settings, FxBusIdentityTest,
                          testing::Values (fx::FxParams {}, extremeButDry(),
                                           zeroMixes (fxtest::allEffectsMixedIn())));

TEST (FxBusIdentityTest, MixesGlidingBackToZeroSettleOnTheIdentity)
{
    fx::FxBus bus = preparedBus (48000.0, fxtest::allEffectsMixedIn());
    Noise noise (11);
    for (int n = 0; n < 48000; ++n)
    {
        float l = noise.next(), r = noise.next();
        bus.process (l, r);
    }

    bus.setParams (zeroMixes (fxtest::allEffectsMixedIn()));
    // The mixes glide by 0.1 % per frame; after five seconds they are far below one part
    // in 2^24 and the wet signal no longer reaches the output's last bit.
    for (int n = 0; n < 5 * 48000; ++n)
    {
        float l = noise.next(), r = noise.next();
        bus.process (l, r);
    }
    // Each frame multiplies a mix by about 0.999, so it passes 2^-24 after some 16,600 frames. The
    // rest of the five seconds covers quiet samples, whose last bit is much smaller.
    for (int n = 0; n < 48000; ++n)
    {
        const float inL = noise.next();
        const float inR = noise.next();
        float l = inL, r = inR;
        bus.process (l, r);
        ASSERT_EQ (l, inL) << "frame " << n;
        ASSERT_EQ (r, inR) << "frame " << n;
    }
}

// ---------------------------------------------------------------------------------------
// A mono buffer goes through the bus as the processor feeds it: the left sample doubles
// as the right input and only the left result is written back.
std::vector<float> runMono (const std::vector<float>& input, double sampleRate)
{
    fx::FxBus bus = preparedBus (sampleRate, fxtest::allEffectsMixedIn());
    std::vector<float> out (input);
    for (auto& sample : out)
    {
        float l = sample;
        float r = l;
        bus.process (l, r);
        sample = l;
    }
    return out;
}

struct StereoRun
{
    std::vector<float> left, right;
};

// Works in place on copies of the inputs. The loop runs over the length of inL, so inR must be at
// least as long.
StereoRun runStereo (const std::vector<float>& inL, const std::vector<float>& inR,
                     double sampleRate)
{
    fx::FxBus bus = preparedBus (sampleRate, fxtest::allEffectsMixedIn());
    StereoRun run { inL, inR };
    for (std::size_t n = 0; n < inL.size(); ++n)
        bus.process (run.left[n], run.right[n]);
    return run;
}

// Comparing bit patterns tells 0.0 from -0.0, which a float comparison does not. A failed ASSERT
// returns from this helper alone, so the calling test carries on after it.
void expectBitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    ASSERT_EQ (a.size(), b.size());
    for (std::size_t n = 0; n < a.size(); ++n)
        ASSERT_EQ (bits (a[n]), bits (b[n])) << "frame " << n;
}

class FxBusChannelTest : public testing::TestWithParam<double>
{
};

// Only the left sides are compared: the right channel has its own reverb lengths and a chorus LFO
// a quarter cycle ahead, so it differs from the left even for equal inputs.
TEST_P (FxBusChannelTest, MonoRunEqualsLeftOfStereoRunWithEqualInputs)
{
    const std::vector<float> signal = Noise (3).take (std::size_t (GetParam()));
    expectBitEqual (runMono (signal, GetParam()), runStereo (signal, signal, GetParam()).left);
}

// If any of b reached the left output, ab.left would differ from aa.left, where both inputs are a;
// the right side is checked the same way against bb.
TEST_P (FxBusChannelTest, EachChannelHearsOnlyItsOwnInput)
{
    const std::size_t frames = std::size_t (GetParam());
    const std::vector<float> a = Noise (3).take (frames);
    const std::vector<float> b = Noise (4).take (frames);
    const StereoRun ab = runStereo (a, b, GetParam());
    const StereoRun aa = runStereo (a, a, GetParam());
    const StereoRun bb = runStereo (b, b, GetParam());
    expectBitEqual (ab.left, aa.left);
    expectBitEqual (ab.right, bb.right);
}

// The right output must be +0.0, since the bits of -0.0 are not 0u. heardLeft keeps the test from
// passing on a bus that puts out nothing at all.
TEST_P (FxBusChannelTest, LeftImpulseGivesNoRightOutput)
{
    fx::FxParams p = fxtest::allEffectsMixedIn();
    p.revMix = p.dlyMix = p.choMix = 1.0f;
    fx::FxBus bus = preparedBus (GetParam(), p);
    bool heardLeft = false;
    for (int n = 0; n < int (2.0 * GetParam()); ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f;
        float r = 0.0f;
        bus.process (l, r);
        heardLeft = heardLeft || l != 0.0f;
        ASSERT_EQ (bits (r), 0u) << "frame " << n;
    }
    EXPECT_TRUE (heardLeft);
}

INSTANTIATE_TEST_SUITE_P (Rates, FxBusChannelTest, testing::Values (44100.0, 48000.0));

// ---------------------------------------------------------------------------------------
TEST (FxBusResetTest, ClearsHistorySoTheBusSoundsFreshlyPrepared)
{
    const fx::FxParams params = fxtest::allEffectsMixedIn();
    fx::FxBus used = preparedBus (48000.0, params);
    Noise noise (5);
    for (int n = 0; n < 30000; ++n) // part-way through every buffer and glide
    {
        float l = noise.next(), r = noise.next();
        used.process (l, r);
    }
    used.reset();

    fx::FxBus fresh = preparedBus (48000.0, params);
    // Both buses get the same frames, so the noise need not restart. 96000 frames outlast the
    // 57608-sample delay buffer, which gives leftovers in it time to surface.
    for (int n = 0; n < 96000; ++n)
    {
        const float inL = noise.next();
        const float inR = noise.next();
        float l1 = inL, r1 = inR, l2 = inL, r2 = inR;
        used.process (l1, r1);
        fresh.process (l2, r2);
        ASSERT_EQ (bits (l1), bits (l2)) << "frame " << n;
        ASSERT_EQ (bits (r1), bits (r2)) << "frame " << n;
    }
}

TEST (FxBusResetTest, SilencesABlownUpFeedbackPath)
{
    fx::FxParams p = fxtest::allEffectsMixedIn();
    p.dlyMix = 1.0f;
    fx::FxBus bus = preparedBus (48000.0, p);
    for (int n = 0; n < 1000; ++n)
    {
        // One NaN is enough: feedback times NaN stays NaN, so it keeps circulating. It also lodges
        // in the combs' low-pass state, so reset has to clear that as well as the buffers.
        float l = n == 10 ? std::numeric_limits<float>::quiet_NaN() : 0.1f;
        float r = l;
        bus.process (l, r);
    }
    bus.reset();
    for (int n = 0; n < 3 * 48000; ++n)
    {
        float l = 0.0f, r = 0.0f;
        bus.process (l, r);
        ASSERT_EQ (l, 0.0f) << "frame " << n;
        ASSERT_EQ (r, 0.0f) << "frame " << n;
    }
}

// ---------------------------------------------------------------------------------------
TEST (FxBusReverbUpdateTest, UnchangedSizeAndDampingLeaveTheReverbAlone)
{
    fx::FxParams p;
    p.revSize = 0.7f;
    p.revDamp = 0.3f;
    fx::FxBus bus = preparedBus (44100.0, p);
    auto& comb = bus.reverb.leftChannel.combs[0];
    auto& allpass = bus.reverb.rightChannel.allpasses[1];
    // Size 0.7 gives the factor 0.6 + 0.9 * 0.7 = 1.23, so the comb gets 1116 * 1.23 = 1372.68,
    // cut to 1372.
    const int combDelay = comb.delaySamples;
    const int allpassDelay = allpass.delaySamples;

    // Marks that only applySize would overwrite.
    comb.delaySamples = 5;
    comb.feedback = 0.123f;
    allpass.delaySamples = 6;

    p.revMix = 0.8f; // other fields may change freely
    p.dlyTimeMs = 40.0f;
    bus.setParams (p);
    bus.setParams (p);
    EXPECT_EQ (comb.delaySamples, 5);
    EXPECT_EQ (comb.feedback, 0.123f);
    EXPECT_EQ (allpass.delaySamples, 6);
    EXPECT_EQ (bus.reverb.mixTarget, 0.8f);

    // Out-of-range values that clamp to the stored pair are no change either.
    bus.reverb.size = 1.0f;
    bus.reverb.damping = 0.0f;
    // These clamp to 1.0 and 0.0, the pair just stored. Comparing before clamping would see a
    // change and overwrite the mark.
    p.revSize = 1.5f;
    p.revDamp = -2.0f;
    bus.setParams (p);
    EXPECT_EQ (comb.delaySamples, 5);

    // A change of damping alone recomputes everything from the stored size.
    bus.reverb.size = 0.7f;
    // The size matches the stored 0.7 while the damping moves from 0.0 to 0.31. The lengths depend
    // on size, not damping, so recomputing has to bring back the saved values.
    p.revSize = 0.7f;
    p.revDamp = 0.31f;
    bus.setParams (p);
    EXPECT_EQ (comb.delaySamples, combDelay);
    EXPECT_EQ (allpass.delaySamples, allpassDelay);
    EXPECT_EQ (comb.damp, 0.31f);
    EXPECT_NE (comb.feedback, 0.123f);

    // And so does a change of size alone.
    comb.delaySamples = 5;
    p.revSize = 0.2f;
    bus.setParams (p);
    EXPECT_EQ (bus.reverb.size, 0.2f);
    // Size 0.2 gives the factor 0.78, and 1116 * 0.78 = 870.48 is cut to 870: shorter than 1372
    // and clearly not the mark of 5.
    EXPECT_LT (comb.delaySamples, combDelay);
    EXPECT_GT (comb.delaySamples, 5);
}

} // namespace
