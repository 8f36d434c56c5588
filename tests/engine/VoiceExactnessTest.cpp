// The engine's render() and renderBlock() must give exactly the samples of the straightforward
// per-sample evaluation in ReferenceVoice.h, whatever the caches and the block order do.
// Each scenario drives three copies of one voice (reference, render, renderBlock) through the
// same blocks and the same parameter changes between blocks, and compares every sample and
// the running state bit for bit.

#include "engine/Voice.h"

#include "ReferenceVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

using reference::bitsOf;

bool sameSample (float a, float b)
{
    return reference::same (a, b);
}

// Fills the block buffer before each call, to see that nothing is written past the count.
const float kUntouched = -12345.0f;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct BlockContext
{
    int block;     // index of the coming block
    long position; // samples rendered so far
    int size;      // length of the coming block
    std::mt19937& random;

    // Whether sample `at` falls into the coming block.
    bool reaches (long at) const { return at >= position && at < position + size; }
};

struct Scenario
{
    std::string name;
    double rate = 48000.0;
    long totalSamples = 48000;
    fm::VoiceParams params;
    int note = 60;
    float velocity = 0.9f;
    float wheel = 0.0f;
    float bend = 0.0f;
    int maxBlock = 512;           // block sizes drawn from 1..maxBlock ...
    std::vector<int> fixedBlocks; // ... unless given here (cycled)
    unsigned seed = 1;
    std::function<void (BlockContext&, fm::Voice&)> betweenBlocks; // applied to each copy
    bool endsInsideABlock = false; // the note is known to end part-way through a block
    bool nonFinite = false;        // bad parameter values are known to make samples non-finite
};

void PrintTo (const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

fm::Voice start (const Scenario& s)
{
    fm::Voice v;
    v.params = s.params;
    v.loadEnvelopeSettings();
    v.modDepthTarget = s.wheel;
    v.bendTargetSemis = s.bend;
    v.prepare (s.rate);
    v.noteOn (s.note, s.velocity);
    return v;
}

class VoiceExactness : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (VoiceExactness, RenderAndRenderBlockMatchTheReferenceBitForBit)
{
    const auto& s = GetParam();

    fm::Voice ref = start (s);
    fm::Voice single = ref;
    fm::Voice block = ref;

    std::mt19937 sizes (s.seed);
    std::vector<float> refOut, singleOut, blockOut;
    long position = 0;
    long audible = 0;
    int endingsInsideBlocks = 0;
    long nonFinite = 0;

    for (int b = 0; position < s.totalSamples; ++b)
    {
        const int size = s.fixedBlocks.empty() ? 1 + (int) (sizes() % (unsigned) s.maxBlock)
                                               : s.fixedBlocks[(size_t) b % s.fixedBlocks.size()];

        if (s.betweenBlocks)
        {
            for (fm::Voice* v : { &ref, &single, &block })
            {
                std::mt19937 random (s.seed * 7919u + (unsigned) b);
                BlockContext context { b, position, size, random };
                s.betweenBlocks (context, *v);
            }
        }

        refOut.assign ((size_t) size, 0.0f);
        singleOut.assign ((size_t) size, 0.0f);
        blockOut.assign ((size_t) size, kUntouched);

        // The block renderer stops right after the sample on which the voice falls silent.
        const bool activeAtStart = ref.active;
        int expectedCount = activeAtStart ? size : 0;

        for (int i = 0; i < size; ++i)
        {
            refOut[(size_t) i] = reference::render (ref);
            audible += refOut[(size_t) i] != 0.0f ? 1 : 0;
            nonFinite += std::isfinite (refOut[(size_t) i]) ? 0 : 1;

            if (activeAtStart && !ref.active && expectedCount == size)
                expectedCount = i + 1;
        }

        for (auto& x : singleOut)
            x = single.render();

        const int count = block.renderBlock (blockOut.data(), size);
        ASSERT_EQ (count, expectedCount) << "block " << b << " at " << position;
        endingsInsideBlocks += activeAtStart && count < size ? 1 : 0;

        for (int i = 0; i < size; ++i)
        {
            ASSERT_PRED2 (sameSample, singleOut[(size_t) i], refOut[(size_t) i])
                << "render(), sample " << position + i;

            if (i < count)
            {
                ASSERT_PRED2 (sameSample, blockOut[(size_t) i], refOut[(size_t) i])
                    << "renderBlock(), sample " << position + i << " (block " << b << ")";
            }
            else
            {
                ASSERT_EQ (bitsOf (blockOut[(size_t) i]), bitsOf (kUntouched))
                    << "wrote past its count";
            }
        }

        ASSERT_EQ (reference::stateMismatch (ref, single), "") << "render(), block " << b;
        ASSERT_EQ (reference::stateMismatch (ref, block), "") << "renderBlock(), block " << b;

        position += size;
    }

    EXPECT_GT (audible, 0) << "the scenario produced only silence";
    EXPECT_EQ (nonFinite > 0, s.nonFinite) << nonFinite << " samples are not finite";

    if (s.endsInsideABlock)
    {
        EXPECT_GT (endingsInsideBlocks, 0) << "the note never ended inside a block";
    }
}

//==============================================================================
float uniform (std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float> (low, high) (random);
}

fm::VoiceParams richVoice (int algorithm)
{
    fm::VoiceParams p;
    p.algorithm = algorithm;

    const float levels[] = { 0.9f, 0.7f, 0.6f, 0.5f };
    const float coarse[] = { 1.0f, 2.0f, 3.5f, 0.5f };
    const float fine[] = { 0.0f, 3.0f, -7.0f, 12.0f };
    const float release[] = { 0.05f, 0.1f, 0.12f, 0.08f };

    for (size_t k = 0; k < 4; ++k)
    {
        p.ops[k].level = levels[k];
        p.ops[k].coarse = coarse[k];
        p.ops[k].fine = fine[k];
        p.ops[k].release = release[k];
        p.ops[k].decay = 0.05f + 0.1f * (float) k;
    }

    p.lfoPitch = 0.3f;
    p.lfoLevel = 0.4f;
    p.lfoRate = 6.5f;
    p.pitchDepth = 5.0f;
    p.pitchSustain = 0.2f;
    p.pitchRelease = 0.05f;
    return p;
}

// Bend moves now and then; the key is released before the block holding sample `releaseAt`.
std::function<void (BlockContext&, fm::Voice&)> performance (long releaseAt)
{
    return [releaseAt] (BlockContext& c, fm::Voice& v)
    {
        if (c.block % 10 == 5)
            v.bendTargetSemis = uniform (c.random, -2.0f, 2.0f);

        if (c.reaches (releaseAt))
            v.noteOff();
    };
}

// Every few blocks one parameter, target or note event changes, as a host and a player would.
void randomChange (BlockContext& c, fm::Voice& v)
{
    auto& r = c.random;
    auto& p = v.params;
    auto& op = p.ops[r() % 4];
    const float ratios[] = { 0.25f, 0.5f, 1.0f, 1.0f, 2.0f, 3.0f, 5.5f, 16.0f };

    switch (r() % 20)
    {
        case 0:
            p.algorithm = (int) (r() % 12) - 1;
            break;
        case 1:
            op.level = r() % 4 == 0 ? 0.0f : uniform (r, 0.0f, 1.0f);
            break;
        case 2:
            op.coarse = ratios[r() % 8];
            break;
        case 3:
            op.fine = uniform (r, -100.0f, 100.0f);
            break;
        case 4:
            op.wave = (int) (r() % 5);
            break;
        case 5:
            op.attack = uniform (r, 0.0f, 2.0f);
            op.decay = uniform (r, 0.0f, 2.0f);
            op.sustain = r() % 3 == 0 ? 0.0f : uniform (r, 0.0f, 1.0f);
            op.release = uniform (r, 0.001f, 3.0f);
            v.loadEnvelopeSettings();
            break;
        case 6:
            p.pitchAttack = uniform (r, 0.001f, 1.0f);
            p.pitchDecay = uniform (r, 0.001f, 1.0f);
            p.pitchSustain = r() % 2 == 0 ? 0.0f : uniform (r, 0.0f, 1.0f);
            p.pitchRelease = uniform (r, 0.001f, 1.0f);
            p.pitchDepth = uniform (r, -24.0f, 24.0f);
            v.loadEnvelopeSettings();
            break;
        case 7:
            p.lfoRate = uniform (r, 0.01f, 20.0f);
            p.lfoWave = (int) (r() % 4);
            p.lfoPitch = uniform (r, 0.0f, 2.0f);
            p.lfoLevel = uniform (r, 0.0f, 1.0f);
            break;
        case 8:
            v.modDepthTarget = r() % 3 == 0 ? 0.0f : uniform (r, 0.0f, 1.0f);
            break;
        case 9:
            v.bendTargetSemis = uniform (r, -12.0f, 12.0f);
            break;
        case 10:
            v.noteOff();
            break;
        case 11:
            v.noteOn (21 + (int) (r() % 88), uniform (r, 0.0f, 1.0f));
            break;
        default:
            break;
    }
}

std::vector<Scenario> makeScenarios()
{
    std::vector<Scenario> all;

    // Every routing at three rates, with envelopes, vibrato, tremolo, pitch envelope and bend
    // moving and the note released so that it ends part-way through a block.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int a = 0; a < fm::kNumAlgorithms; ++a)
        {
            Scenario s;
            s.name = "algorithm" + std::to_string (a) + "_at" + std::to_string ((int) rate);
            s.rate = rate;
            s.totalSamples = (long) (1.6 * rate);
            s.params = richVoice (a);
            s.wheel = 1.0f;
            s.bend = 0.5f;
            s.maxBlock = 700;
            s.seed = (unsigned) (a + 1);
            s.betweenBlocks = performance ((long) (0.5 * rate));
            s.endsInsideABlock = true;
            all.push_back (s);
        }
    }

    // Every waveform on the operators, with the LFO waveform changing between blocks.
    for (const int wave : { 0, 1, 2, 3, 7 })
    {
        Scenario s;
        s.name = "operatorWave" + std::to_string (wave);
        s.params = richVoice (wave % 10);

        for (auto& op : s.params.ops)
            op.wave = wave;

        s.wheel = 1.0f;
        s.totalSamples = 40000;
        s.seed = 20u + (unsigned) wave;
        s.betweenBlocks = [] (BlockContext& c, fm::Voice& v) { v.params.lfoWave = c.block % 5; };
        all.push_back (s);
    }

    // Parameters, targets and notes changing at random between blocks of random length.
    // A player's hands: pressure swelling and falling, legato changes of note that glide (some
    // starting while the last glide still runs, some with no time), the wheel now and then.
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        Scenario s;
        s.name = "pressureAndGlides" + std::to_string (seed);
        s.rate = seed % 2 == 0 ? 44100.0 : 96000.0;
        s.totalSamples = (long) (3.0 * s.rate);
        s.params = richVoice ((int) seed * 2);
        s.params.lfoPitch = seed == 1 ? 0.0f : 1.2f;
        s.maxBlock = seed % 2 == 0 ? 64 : 700;
        s.seed = 300u + seed;
        s.betweenBlocks = [] (BlockContext& c, fm::Voice& v)
        {
            auto& r = c.random;

            switch (r() % 8)
            {
                case 0:
                    v.pressureDepthTarget = r() % 3 == 0 ? 0.0f : uniform (r, 0.0f, 1.0f);
                    break;
                case 1:
                    v.changeNote (uniform (r, 60.0f, 900.0f),
                                  r() % 4 == 0 ? 0.0f : uniform (r, 0.0f, 0.4f));
                    break;
                case 2:
                    v.modDepthTarget = r() % 2 == 0 ? 0.0f : uniform (r, 0.0f, 1.0f);
                    break;
                default:
                    break;
            }
        };
        all.push_back (s);
    }

    const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        Scenario s;
        s.name = "randomChanges" + std::to_string (seed);
        s.rate = rates[seed % 6];
        s.totalSamples = (long) (3.0 * s.rate);
        s.params = richVoice ((int) seed % 10);
        s.wheel = 0.5f;
        s.maxBlock = seed % 2 == 0 ? 100 : 1024;
        s.seed = 100u + seed;
        s.betweenBlocks = [] (BlockContext& c, fm::Voice& v)
        {
            if (c.random() % 3 == 0)
                randomChange (c, v);
        };
        all.push_back (s);
    }

    {
        // A long pad with stage times that stall the plain single-precision step.
        Scenario s;
        s.name = "longPad";
        s.rate = 48000.0;
        s.totalSamples = 20 * 48000;
        s.params = richVoice (4);

        for (auto& op : s.params.ops)
        {
            op.attack = 3.0f;
            op.decay = 5.0f;
            op.sustain = 0.6f;
            op.release = 1.0f;
        }

        s.params.pitchAttack = 2.0f;
        s.params.pitchDecay = 4.0f;
        s.params.pitchSustain = 0.3f;
        s.params.pitchRelease = 1.0f;
        s.params.pitchDepth = -2.0f;
        s.wheel = 0.8f;
        s.maxBlock = 2048;
        s.betweenBlocks = performance (12 * 48000);
        all.push_back (s);
    }

    for (const int a : { 1, 5, 8 })
    {
        // Operators 2 and 3 fall idle while 1 and 4 sound on; the wheel stays down.
        Scenario s;
        s.name = "idleOperatorsAlgorithm" + std::to_string (a);
        s.params = richVoice (a);
        s.params.ops[1].decay = 0.02f;
        s.params.ops[1].sustain = 0.0f;
        s.params.ops[2].decay = 0.03f;
        s.params.ops[2].sustain = 0.0f;
        s.wheel = 0.0f;
        s.totalSamples = 100000;
        s.betweenBlocks = performance (40000);
        s.endsInsideABlock = true;
        all.push_back (s);
    }

    for (const int a : { 0, 1, 6 })
    {
        // Operators switched off by a level of 0, as carriers and as modulators.
        Scenario s;
        s.name = "silentLevelsAlgorithm" + std::to_string (a);
        s.params = richVoice (a);
        s.params.ops[0].level = a == 0 ? 0.0f : 0.9f;
        s.params.ops[2].level = 0.0f;
        s.wheel = 1.0f;
        s.totalSamples = 30000;
        s.betweenBlocks = [] (BlockContext& c, fm::Voice& v)
        { v.params.ops[3].level = (c.block / 8) % 2 == 0 ? 0.0f : 0.6f; };
        all.push_back (s);
    }

    {
        // The wheel goes up and down again: vibrato and tremolo come and go.
        Scenario s;
        s.name = "wheelUpAndDown";
        s.params = richVoice (2);
        s.params.lfoLevel = 0.5f;
        s.totalSamples = 96000;
        s.maxBlock = 300;
        s.betweenBlocks = [] (BlockContext& c, fm::Voice& v)
        { v.modDepthTarget = (c.block / 40) % 2 == 0 ? 0.0f : 1.0f; };
        all.push_back (s);
    }

    {
        // Values no parameter range allows (the envelope and the voice do not fold them):
        // the shortcuts the engine takes for a resting wheel or a silent operator must not
        // hide what they do to the samples.
        struct Bad
        {
            const char* name;
            float wheel;
            void (*apply) (fm::VoiceParams&);
        };

        const Bad bads[] = {
            { "InfiniteVibratoDepthWheelDown", 0.0f,
              [] (fm::VoiceParams& p) { p.lfoPitch = kInf; } },
            { "NanTremoloDepthWheelDown", 0.0f, [] (fm::VoiceParams& p) { p.lfoLevel = kNan; } },
            { "InfiniteLfoRate", 0.0f, [] (fm::VoiceParams& p) { p.lfoRate = kInf; } },
            { "NanModulatorLevel", 1.0f, [] (fm::VoiceParams& p) { p.ops[2].level = kNan; } },
            { "InfiniteLevelOnIdleCarrier", 1.0f,
              [] (fm::VoiceParams& p)
              {
                  p.algorithm = 0;
                  p.ops[1].level = kInf;
                  p.ops[1].decay = 0.001f;
                  p.ops[1].sustain = 0.0f;
              } },
            { "InfiniteSustain", 1.0f, [] (fm::VoiceParams& p) { p.ops[0].sustain = kInf; } },
            { "NanFine", 1.0f, [] (fm::VoiceParams& p) { p.ops[3].fine = kNan; } },
            { "NanFineOnSilentOperator", 1.0f,
              [] (fm::VoiceParams& p)
              {
                  p.ops[3].fine = kNan;
                  p.ops[3].level = 0.0f;
              } },
            { "InfiniteSustainOnSilentOperator", 1.0f,
              [] (fm::VoiceParams& p)
              {
                  p.ops[1].sustain = kInf;
                  p.ops[1].level = 0.0f;
              } },
        };

        for (const auto& bad : bads)
        {
            Scenario s;
            s.name = std::string ("nonFinite") + bad.name;
            s.params = richVoice (1);
            bad.apply (s.params);
            s.wheel = bad.wheel;
            s.totalSamples = 4000;
            s.nonFinite = true;
            all.push_back (s);
        }
    }

    for (const double rate : { 44100.0, 96000.0 })
    {
        // Block sizes around the internal run length, including empty blocks, with a note
        // that ends and then starts again.
        Scenario s;
        s.name = "blockBoundaries_at" + std::to_string ((int) rate);
        s.rate = rate;
        s.params = richVoice (3);
        s.wheel = 1.0f;
        s.totalSamples = (long) (1.8 * rate);
        s.fixedBlocks = { 64, 1, 63, 65, 128, 0, 2, 200, 127, 129 };
        s.betweenBlocks = [rate] (BlockContext& c, fm::Voice& v)
        {
            if (c.reaches ((long) (0.2 * rate)))
                v.noteOff();

            if (c.reaches ((long) (1.3 * rate)))
                v.noteOn (72, 0.7f);
        };
        s.endsInsideABlock = true;
        all.push_back (s);
    }

    return all;
}

INSTANTIATE_TEST_SUITE_P (Scenarios, VoiceExactness, ::testing::ValuesIn (makeScenarios()),
                          [] (const ::testing::TestParamInfo<Scenario>& info)
                          { return info.param.name; });

//==============================================================================
TEST (VoiceBlock, EmptyOrNegativeRequestsRenderNothing)
{
    Scenario s;
    s.params = richVoice (1);
    fm::Voice v = start (s);
    const fm::Voice before = v;

    float sentinel = 5.0f;
    EXPECT_EQ (v.renderBlock (&sentinel, 0), 0);
    EXPECT_EQ (v.renderBlock (&sentinel, -3), 0);
    EXPECT_EQ (sentinel, 5.0f);
    EXPECT_EQ (reference::stateMismatch (before, v), "");
}

} // namespace
