// The reverb: line sizes and delays against the 44.1 kHz tables, the all-pass cap, the
// damping extremes (full damping still recirculates), channel separation and reset.
#include "fx/Reverb.h"

#include "FxTestSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

using Lines = std::array<int, 6>; // combs 1-4, then all-passes 1-2

// Collects the sizes in the order of the expected tables, so one comparison covers a whole
// channel.
Lines bufferSizes (const fx::Reverb::Channel& ch)
{
    return { ch.combs[0].bufferSize, ch.combs[1].bufferSize,     ch.combs[2].bufferSize,
             ch.combs[3].bufferSize, ch.allpasses[0].bufferSize, ch.allpasses[1].bufferSize };
}

Lines delays (const fx::Reverb::Channel& ch)
{
    return { ch.combs[0].delaySamples, ch.combs[1].delaySamples,     ch.combs[2].delaySamples,
             ch.combs[3].delaySamples, ch.allpasses[0].delaySamples, ch.allpasses[1].delaySamples };
}

// Size and damping go in before the sample rate is set, because tests read delays and damping
// straight from the result without calling applySize. The mix target is left alone: a test that
// needs wet output sets it and then resets again, or writes the mix directly.
fx::Reverb reverbAt (double sampleRate, float size, float damping = 0.5f)
{
    fx::Reverb reverb;
    reverb.size = size;
    reverb.damping = damping;
    reverb.setSampleRate (sampleRate);
    reverb.reset();
    return reverb;
}

// Returns a reference into the reverb passed in, so that reverb has to outlive the result; don't
// pass a temporary.
const fx::Reverb::Channel& channelOf (const fx::Reverb& r, bool right)
{
    return right ? r.rightChannel : r.leftChannel;
}

// ---------------------------------------------------------------------------------------
struct BufferCase
{
    double sampleRate;
    bool right;
    Lines sizes;
};

class ReverbBufferTest : public testing::TestWithParam<BufferCase>
{
};

TEST_P (ReverbBufferTest, LinesAreSizedForTheRate)
{
    const BufferCase c = GetParam();
    const fx::Reverb reverb = reverbAt (c.sampleRate, 0.5f);
    const auto& ch = channelOf (reverb, c.right);
    EXPECT_EQ (bufferSizes (ch), c.sizes);
    // The vector's real length has to agree with the bufferSize field, since the wrapping
    // arithmetic relies on the field alone.
    for (const auto& comb : ch.combs)
    {
        EXPECT_EQ (comb.buffer.size(), std::size_t (comb.bufferSize));
        EXPECT_EQ (comb.writeIndex, 0);
    }
    for (const auto& allpass : ch.allpasses)
    {
        EXPECT_EQ (allpass.buffer.size(), std::size_t (allpass.bufferSize));
        EXPECT_EQ (allpass.writeIndex, 0);
    }
}

// Each size is the scaled base length rounded up, plus 8 guard samples. First comb on the left:
// 1116 x 1.6 = 1785.6, so 1786 + 8 = 1794; on the right, 23 samples longer: 1139 x 1.6 = 1822.4,
// so 1823 + 8 = 1831. The rows for rates 0 and -1 repeat the 44.1 kHz numbers because such rates
// fall back to it.
INSTANTIATE_TEST_SUITE_P (
    Rates, ReverbBufferTest,
    testing::Values (BufferCase { 44100.0, false, { 1794, 1909, 2052, 2178, 676, 538 } },
                     BufferCase { 44100.0, true, { 1831, 1946, 2088, 2215, 703, 565 } },
                     BufferCase { 0.0, false, { 1794, 1909, 2052, 2178, 676, 538 } },
                     BufferCase { -1.0, true, { 1831, 1946, 2088, 2215, 703, 565 } }));

TEST (ReverbBufferTest, FirstCombAt96kHoldsItsScaledLength)
{
    const fx::Reverb reverb = reverbAt (96000.0, 0.5f);
    // 1116 x 1.6 x 96000 / 44100 is about 3887.02, which rounds up to 3888, plus 8. Truncating
    // instead would give 3895, so this value also checks the rounding direction.
    EXPECT_EQ (reverb.leftChannel.combs[0].bufferSize, 3896);
    EXPECT_EQ (reverb.sampleRate, 96000.0);
}

TEST (ReverbBufferTest, RateOfZeroOrBelowIsTakenAs44100)
{
    EXPECT_EQ (reverbAt (0.0, 0.5f).sampleRate, 44100.0);
    EXPECT_EQ (reverbAt (-96000.0, 0.5f).sampleRate, 44100.0);
}

// ---------------------------------------------------------------------------------------
struct DelayCase
{
    float size;
    bool right;
    Lines delays;
};

class ReverbDelayTest : public testing::TestWithParam<DelayCase>
{
};

// Builds at size 0.5 and then retunes, so the rows also check that applySize alone moves the
// delays, with no new sample rate or reset.
TEST_P (ReverbDelayTest, DelaysFollowTheSizeAt44100)
{
    const DelayCase c = GetParam();
    fx::Reverb reverb = reverbAt (44100.0, 0.5f);
    reverb.size = c.size;
    reverb.applySize();
    EXPECT_EQ (delays (channelOf (reverb, c.right)), c.delays);
}

// Delays are truncated, not rounded: size 0 has factor 0.6, and 1116 x 0.6 = 669.6 gives 669. At
// size 1 the factor is 1.5; the first all-pass would need 834 samples but its buffer has 676, so
// it stops at 675.
INSTANTIATE_TEST_SUITE_P (
    Sizes, ReverbDelayTest,
    testing::Values (DelayCase { 0.0f, false, { 669, 712, 766, 813, 333, 264 } },
                     DelayCase { 0.5f, false, { 1171, 1247, 1340, 1423, 583, 463 } },
                     DelayCase { 1.0f, false, { 1674, 1782, 1915, 2034, 675, 537 } },
                     DelayCase { 1.0f, true, { 1708, 1816, 1950, 2068, 702, 564 } }));

class ReverbCapTest : public testing::TestWithParam<double>
{
};

// At working rates the all-pass buffers (1.2 x base) are shorter than full size asks
// for (1.5 x base); only at very low rates do the 8 guard samples make up the difference.
TEST_P (ReverbCapTest, AllpassesStopAtTheirBufferEndAtFullSize)
{
    // At the lowest rate listed, 22050 Hz, the 441-sample all-pass has 265 + 8 = 273 slots, while
    // full size asks for 330, so the cap still applies there.
    const fx::Reverb reverb = reverbAt (GetParam(), 1.0f);
    for (const auto* ch : { &reverb.leftChannel, &reverb.rightChannel })
        for (const auto& allpass : ch->allpasses)
            EXPECT_EQ (allpass.delaySamples, allpass.bufferSize - 1);
}

INSTANTIATE_TEST_SUITE_P (Rates, ReverbCapTest,
                          testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0));

class ReverbRangeTest : public testing::TestWithParam<double>
{
};

// Retunes one reverb through 101 sizes from 0 to 1. The upper bound keeps the read index within
// one wrap of the buffer; the lower bound keeps a line from reading the slot it is about to write.
TEST_P (ReverbRangeTest, DelaysStayInsideTheirBuffersForEverySize)
{
    fx::Reverb reverb = reverbAt (GetParam(), 0.0f);
    for (int step = 0; step <= 100; ++step)
    {
        reverb.size = float (step) / 100.0f;
        reverb.applySize();
        for (const auto* ch : { &reverb.leftChannel, &reverb.rightChannel })
        {
            for (const auto& comb : ch->combs)
            {
                EXPECT_GE (comb.delaySamples, 1);
                EXPECT_LE (comb.delaySamples, comb.bufferSize - 1);
            }
            for (const auto& allpass : ch->allpasses)
            {
                EXPECT_GE (allpass.delaySamples, 1);
                EXPECT_LE (allpass.delaySamples, allpass.bufferSize - 1);
            }
        }
    }
}

// 8 Hz is there for the lower limit: 1116 x 0.6 x 8 / 44100 is about 0.12, which truncates to 0
// and has to be raised to 1.
INSTANTIATE_TEST_SUITE_P (Rates, ReverbRangeTest,
                          testing::Values (8.0, 1000.0, 22050.0, 44100.0, 48000.0, 96000.0,
                                           192000.0));

// The first all-pass reaches its cap of 675 at factor 675 / 556, about 1.214, which is size 0.68;
// the second reaches 537 at about 0.69. Sizes 0.67 and 0.7 lie on either side of both points.
TEST (ReverbDelayTest, AllpassesStopGrowingFromAboutSizeZeroPointSixEight)
{
    fx::Reverb reverb = reverbAt (44100.0, 0.67f);
    for (const auto& allpass : reverb.leftChannel.allpasses)
        EXPECT_LT (allpass.delaySamples, allpass.bufferSize - 1);

    reverb.size = 0.7f;
    reverb.applySize();
    for (const auto& allpass : reverb.leftChannel.allpasses)
        EXPECT_EQ (allpass.delaySamples, allpass.bufferSize - 1);
    // The combs keep growing up to full size.
    EXPECT_LT (reverb.leftChannel.combs[0].delaySamples, 1674);
}

// ---------------------------------------------------------------------------------------
// The decay of the wet impulse response: the time at which the energy still to come (the
// backwards integral) has fallen 60 dB below the whole.
double decaySeconds (float damping)
{
    // Writing both the mix and its target gives a fully wet output from the first frame, with no
    // glide to distort the measured decay.
    fx::Reverb reverb = reverbAt (48000.0, 0.5f, damping);
    reverb.mixTarget = 1.0f;
    reverb.mix = 1.0f;
    // The extra slot stays zero, so the backwards sum can read energy[i + 1] at the last sample
    // too.
    std::vector<double> energy (96000 + 1, 0.0);
    std::vector<float> wet (96000);
    for (std::size_t i = 0; i < wet.size(); ++i)
    {
        float left = i == 0 ? 1.0f : 0.0f, right = left;
        reverb.process (left, right);
        wet[i] = left;
    }
    // Tests before decrementing, so the unsigned index still visits 0 and the loop ends without
    // wrapping round.
    for (std::size_t i = wet.size(); i-- > 0;)
        energy[i] = energy[i + 1] + double (wet[i]) * wet[i];
    // Energy is squared amplitude, so 60 dB down is a factor of 1e-6. If that point is not
    // reached, or the response is silent, the result is the full 2 s of the run.
    for (std::size_t i = 0; i < wet.size(); ++i)
        if (energy[i] < energy[0] * 1.0e-6)
            return double (i) / 48000.0;
    return double (wet.size()) / 48000.0;
}

// Full damping is the darkest tail, not the end of the tail: the loop keeps recirculating, so
// the decay at 1 is that of the control's last step below it (0.99) instead of collapsing to
// the single echo of each comb (0.19 s against about 1 s), and the decay time changes little
// over the upper range.
TEST (ReverbDampingTest, FullDampingStillRecirculates)
{
    const double last = decaySeconds (0.99f);
    // An absolute floor, needed because the comparisons below are relative: if all the decays
    // collapsed together they would still agree with each other.
    EXPECT_GT (last, 0.8);
    // Damping 1 is replaced by 0.99 inside the loop, so both runs should use the same
    // coefficients; the tolerance is far below one frame.
    EXPECT_NEAR (decaySeconds (1.0f), last, 1.0e-9);
    for (float damping : { 0.5f, 0.8f, 0.9f, 0.95f, 0.98f })
        EXPECT_NEAR (decaySeconds (damping), last, 0.25 * last) << damping;

    // Every damping below the cap is its own loop coefficient.
    for (float damping : { 0.0f, 0.31f, 0.5f, 0.9f, 0.99f })
        EXPECT_EQ (reverbAt (44100.0, 0.5f, damping).rightChannel.combs[2].damp, damping);
    EXPECT_EQ (reverbAt (44100.0, 0.5f, 1.0f).leftChannel.combs[0].damp, 0.99f);
}

// With damping 0 the low-pass reduces to store = 1 x delayed + 0 x store, so the two can be
// compared for exact equality.
TEST (ReverbDampingTest, NoDampingMakesTheStoreFollowTheDelayedSample)
{
    fx::Reverb reverb = reverbAt (44100.0, 0.8f, 0.0f);
    fx::Reverb::Channel& ch = reverb.leftChannel;
    fxtest::Noise noise (21);
    for (int n = 0; n < 10000; ++n)
    {
        // The delayed samples have to be fetched before the channel runs, because processing
        // overwrites a slot and advances every write index.
        std::array<float, 4> delayed;
        for (std::size_t k = 0; k < 4; ++k)
        {
            const auto& comb = ch.combs[k];
            int read = comb.writeIndex - comb.delaySamples;
            if (read < 0)
                read += comb.bufferSize;
            delayed[k] = comb.buffer[std::size_t (read)];
        }
        ch.process (noise.next());
        for (std::size_t k = 0; k < 4; ++k)
            ASSERT_EQ (ch.combs[k].store, delayed[k]) << "comb " << k << " frame " << n;
    }
}

// ---------------------------------------------------------------------------------------
TEST (ReverbTest, LeftImpulseGivesNoRightOutput)
{
    fx::Reverb reverb = reverbAt (48000.0, 1.0f, 0.2f);
    reverb.mixTarget = 1.0f;
    // A second reset after setting the target, so that the mix jumps to 1 instead of gliding
    // there.
    reverb.reset();
    bool heardLeft = false;
    for (int n = 0; n < 96000; ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f;
        float r = 0.0f;
        reverb.process (l, r);
        // Guards against an empty pass: a reverb that produced nothing at all would also keep the
        // right side at zero. Frame 0 is left out so that the impulse itself cannot count as a
        // tail.
        heardLeft = heardLeft || (n > 0 && l != 0.0f);
        ASSERT_EQ (r, 0.0f) << "frame " << n;
    }
    EXPECT_TRUE (heardLeft);
}

TEST (ReverbTest, ResetClearsHistoryButKeepsTheTuning)
{
    fx::Reverb reverb = reverbAt (48000.0, 0.9f, 0.3f);
    reverb.mixTarget = 0.6f;
    fxtest::Noise noise (9);
    for (int n = 0; n < 5000; ++n)
    {
        // Noise on both sides fills the lines and the comb stores, so the silence check at the end
        // has something to detect.
        float l = noise.next(), r = noise.next();
        reverb.process (l, r);
    }
    // Recorded before the reset, to be compared with the tuning after it.
    const Lines leftDelays = delays (reverb.leftChannel);
    const Lines rightDelays = delays (reverb.rightChannel);
    const float feedback = reverb.leftChannel.combs[2].feedback;

    reverb.reset();
    // Exact equality holds because a reset copies the target; the glide only closes in on it.
    EXPECT_EQ (reverb.mix, 0.6f);
    EXPECT_EQ (reverb.size, 0.9f);
    EXPECT_EQ (reverb.damping, 0.3f);
    EXPECT_EQ (delays (reverb.leftChannel), leftDelays);
    EXPECT_EQ (delays (reverb.rightChannel), rightDelays);
    EXPECT_EQ (reverb.leftChannel.combs[2].feedback, feedback);
    EXPECT_EQ (reverb.rightChannel.combs[1].damp, 0.3f);

    // A cleared reverb is silent until it hears something.
    for (int n = 0; n < 10000; ++n)
    {
        // Long enough to pass every slot several times: the longest line, the right channel's last
        // comb, has 2402 + 8 = 2410 slots at 48 kHz, so 10000 frames go round it more than four
        // times.
        float l = 0.0f, r = 0.0f;
        reverb.process (l, r);
        ASSERT_EQ (l, 0.0f);
        ASSERT_EQ (r, 0.0f);
    }
}

// The block form of one channel, in place and into a separate array, against the
// per-sample form, over runs that cross every line's wrap point many times.
class ReverbChannelBlockTest : public testing::TestWithParam<bool>
{
};

// State carries over from run to run, so a block that leaves a line slightly wrong also shows up
// in the runs that follow.
TEST_P (ReverbChannelBlockTest, BlockEqualsSampleBySample)
{
    const bool inPlace = GetParam();
    fx::Reverb blockReverb = reverbAt (44100.0, 0.83f, 0.27f);
    // Copied after tuning, so both reverbs start with equal delays, coefficients and empty lines.
    fx::Reverb sampleReverb = blockReverb;
    fxtest::Noise noise (31, 0.7f);
    // Runs of 1 and 5 cover very short blocks. 2500 is longer than the largest buffer here, 2215
    // slots, so within one call every line wraps and reads back samples which that same call
    // wrote.
    for (const int length : { 1, 5, 64, 333, 2500, 7 })
    {
        const std::vector<float> input = noise.take (std::size_t (length));
        std::vector<float> blockOut (input.size());
        // A separate copy, so that the in-place call cannot overwrite the input the per-sample
        // reverb still has to read.
        std::vector<float> inout = input;
        if (inPlace)
            blockReverb.rightChannel.process (inout.data(), inout.data(), length);
        else
            blockReverb.rightChannel.process (input.data(), blockOut.data(), length);
        const std::vector<float>& got = inPlace ? inout : blockOut;
        for (int n = 0; n < length; ++n)
        {
            const float expected = sampleReverb.rightChannel.process (input[std::size_t (n)]);
            ASSERT_EQ (got[std::size_t (n)], expected) << "run of " << length << ", sample " << n;
        }
    }
    for (std::size_t k = 0; k < 4; ++k)
    {
        // Compares the internal state as well, since a wrong index or store after the last run
        // might not have reached the output yet.
        EXPECT_EQ (blockReverb.rightChannel.combs[k].writeIndex,
                   sampleReverb.rightChannel.combs[k].writeIndex);
        EXPECT_EQ (blockReverb.rightChannel.combs[k].store,
                   sampleReverb.rightChannel.combs[k].store);
    }
}

INSTANTIATE_TEST_SUITE_P (Arrays, ReverbChannelBlockTest, testing::Bool());

TEST (ReverbTest, SizeChangeTakesEffectWithoutClearingTheTail)
{
    fx::Reverb reverb = reverbAt (44100.0, 0.5f);
    reverb.mixTarget = 1.0f;
    reverb.reset();
    for (int n = 0; n < 3000; ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f, r = l;
        reverb.process (l, r);
    }
    // Shortens the first left comb from 1171 to 870 samples while the buffers still hold the
    // earlier echoes.
    reverb.size = 0.2f;
    reverb.applySize();
    bool tail = false;
    for (int n = 0; n < 100; ++n)
    {
        // The input is silent from here on, so any output has to come from what the lines held
        // before the size change.
        float l = 0.0f, r = 0.0f;
        reverb.process (l, r);
        tail = tail || l != 0.0f;
    }
    EXPECT_TRUE (tail);
}

} // namespace
