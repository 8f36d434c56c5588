// Holds the bus to the plain transcription in FxReference.h: every output bit must match
// over long runs with parameters moving, out-of-range values, resets and rate changes.
#include "fx/FxBus.h"

#include "FxReference.h"
#include "FxTestSignal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using fxtest::bits;

// Draws parameter records from a few characteristic regions, including values outside
// every range, and often repeats the reverb pair so the unchanged-pair path runs too.
class ParamWalk
{
public:
    // Amplitude 1 gives draws in [-1, 1), which unit() maps to [0, 1). The walk depends on the
    // seed alone, so a failing run can be repeated.
    explicit ParamWalk (std::uint32_t seed)
        : random (seed, 1.0f)
    {
    }

    // Changes the stored record in place, so each record is the previous one with some fields
    // moved. The draws come from one generator, so adding or reordering a pick changes every
    // record after it.
    fx::FxParams next()
    {
        p.revMix = pick (p.revMix, -0.2f, 1.2f);
        p.dlyMix = pick (p.dlyMix, -0.2f, 1.2f);
        p.choMix = pick (p.choMix, -0.2f, 1.2f);
        p.dlyFeedback = pick (p.dlyFeedback, -0.1f, 1.3f);
        p.dlyTimeMs = pick (p.dlyTimeMs, -5.0f, 1300.0f);
        p.choRateHz = pick (p.choRateHz, -1.0f, 12.0f);
        p.choDepth = pick (p.choDepth, -0.1f, 1.1f);
        // The pair is tried in about 30% of calls, and each pick then keeps its value half the
        // time, so roughly three records in four leave both fields as they were.
        if (unit() < 0.3f)
        {
            p.revSize = pick (p.revSize, -0.1f, 1.1f);
            p.revDamp = pick (p.revDamp, -0.1f, 1.1f);
        }
        return p;
    }

    // Gives 1 to 700 frames: unit() stays below 1, so the product truncates to 699 at most.
    int blockLength() { return 1 + int (unit() * 700.0f); }
    float unit() { return random.next() * 0.5f + 0.5f; }

private:
    // Keeps the current value half the time, takes each end about a tenth of the time and
    // otherwise draws evenly between them. The ends are picked outright because an even draw would
    // hardly ever hit them.
    float pick (float current, float low, float high)
    {
        const float u = unit();
        if (u < 0.5f)
            return current; // unchanged
        if (u < 0.6f)
            return low;
        if (u < 0.7f)
            return high;
        return low + (high - low) * unit();
    }

    fxtest::Noise random;
    fx::FxParams p = fxtest::allEffectsMixedIn();
};

class FxReferenceTest : public testing::TestWithParam<double>
{
};

TEST_P (FxReferenceTest, BusMatchesThePlainTranscriptionBitForBit)
{
    const double sampleRate = GetParam();
    fx::FxBus bus;
    fxref::Bus ref;
    bus.prepare (sampleRate);
    ref.prepare (sampleRate);

    // The rate doubles as the seed, so each rate gets its own sequence of parameters.
    ParamWalk walk (static_cast<std::uint32_t> (sampleRate));
    fxtest::Noise signal (99, 0.8f);
    long frame = 0;
    const long frames = long (12.0 * sampleRate);
    int block = 0;
    // The limit is checked between blocks only, so the last block runs to its full length past it.
    while (frame < frames)
    {
        const fx::FxParams params = walk.next();
        bus.setParams (params);
        ref.setParams (params);
        // Both sides are reset at the same point, after the new parameters are set; a different
        // order on one side would make the comparison meaningless.
        if (++block % 40 == 0)
        {
            bus.reset();
            ref.reset();
        }
        const int length = walk.blockLength();
        const bool mono = walk.unit() < 0.25f;
        const bool silent = walk.unit() < 0.1f;
        for (int n = 0; n < length; ++n, ++frame)
        {
            const float inL = silent ? 0.0f : signal.next();
            const float inR = mono ? inL : signal.next();
            // process() overwrites its arguments, so each side gets its own copy of the input.
            float l1 = inL, r1 = inR, l2 = inL, r2 = inR;
            bus.process (l1, r1);
            ref.process (l2, r2);
            // ASSERT stops at the first differing frame. Both sides carry state forward, so later
            // differences would only be consequences of it.
            ASSERT_EQ (bits (l1), bits (l2)) << "frame " << frame;
            ASSERT_EQ (bits (r1), bits (r2)) << "frame " << frame;
        }
    }
}

TEST (FxReferenceTest, MatchesAcrossAChangeOfSampleRate)
{
    fx::FxBus bus;
    fxref::Bus ref;
    ParamWalk walk (5);
    fxtest::Noise signal (17, 0.8f);
    // The same two objects are prepared again for each rate, with no reset by the caller in
    // between, and the walk and signal run on. The rate of 0 in the middle checks that both sides
    // treat an unusable rate alike and recover from it.
    for (const double rate : { 48000.0, 0.0, 96000.0, 44100.0 })
    {
        bus.prepare (rate);
        ref.prepare (rate);
        for (int block = 0; block < 200; ++block)
        {
            const fx::FxParams params = walk.next();
            bus.setParams (params);
            ref.setParams (params);
            for (int n = 0; n < 512; ++n)
            {
                const float inL = signal.next();
                const float inR = signal.next();
                float l1 = inL, r1 = inR, l2 = inL, r2 = inR;
                bus.process (l1, r1);
                ref.process (l2, r2);
                ASSERT_EQ (bits (l1), bits (l2)) << "rate " << rate << " block " << block;
                ASSERT_EQ (bits (r1), bits (r2)) << "rate " << rate << " block " << block;
            }
        }
    }
}

// The block form, fed runs of every length from 1 frame up, some of them mono
// (right == nullptr), against the transcription run frame by frame.
TEST_P (FxReferenceTest, BlockProcessMatchesThePlainTranscriptionBitForBit)
{
    const double sampleRate = GetParam();
    fx::FxBus bus;
    fxref::Bus ref;
    bus.prepare (sampleRate);
    ref.prepare (sampleRate);

    // The offset of 1 gives this run a different parameter walk from the frame-by-frame run at the
    // same rate.
    ParamWalk walk (static_cast<std::uint32_t> (sampleRate) + 1u);
    fxtest::Noise signal (123, 0.8f);
    std::vector<float> left, right;
    long frame = 0;
    const long frames = long (12.0 * sampleRate);
    int block = 0;
    while (frame < frames)
    {
        const fx::FxParams params = walk.next();
        bus.setParams (params);
        ref.setParams (params);
        if (++block % 40 == 0)
        {
            bus.reset();
            ref.reset();
        }
        // Every seventh block is a single frame, a length the random draw would seldom give. No
        // length is drawn from the walk for those blocks.
        const int length = block % 7 == 0 ? 1 : walk.blockLength();
        const bool mono = walk.unit() < 0.25f;
        left.resize (std::size_t (length));
        right.resize (std::size_t (length));
        for (int n = 0; n < length; ++n)
        {
            left[std::size_t (n)] = signal.next();
            // The transcription takes two channels every time, so a mono run gives it the left
            // signal twice, matching what the bus must assume when right is null.
            right[std::size_t (n)] = mono ? left[std::size_t (n)] : signal.next();
        }
        // Copied before the bus runs, because it overwrites left and right in place.
        std::vector<float> expectedL = left, expectedR = right;
        for (int n = 0; n < length; ++n)
            ref.process (expectedL[std::size_t (n)], expectedR[std::size_t (n)]);

        bus.process (left.data(), mono ? nullptr : right.data(), length);
        for (int n = 0; n < length; ++n, ++frame)
        {
            ASSERT_EQ (bits (left[std::size_t (n)]), bits (expectedL[std::size_t (n)]))
                << "frame " << frame;
            // In a mono run the bus never receives the right array, which still holds plain input,
            // so only the left output can be compared.
            if (!mono)
            {
                ASSERT_EQ (bits (right[std::size_t (n)]), bits (expectedR[std::size_t (n)]))
                    << "frame " << frame;
            }
        }
    }
}

// Low rates make every line only a few samples long, so reads land on samples written a
// moment before, inside the same block: the block form must keep that order.
INSTANTIATE_TEST_SUITE_P (Rates, FxReferenceTest,
                          testing::Values (8.0, 1000.0, 22050.0, 44100.0, 48000.0, 96000.0));

} // namespace
