// Voice::renderBlocks renders several voices side by side; each voice must come out exactly as
// its own renderBlock gives it: every sample, the count, and the state after the call. The
// voices differ in rate, waveforms, envelopes and vibrato, start and end at different samples,
// and some are idle, so the pairs run together, split, and leave a voice alone.

#include "engine/MathKernels.h"
#include "engine/Voice.h"

#include "KernelBuilds.h"
#include "ReferenceVoice.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace
{

fm::Voice makeVoice (int index, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    fm::Voice v;

    for (int k = 0; k < fm::kNumOperators; ++k)
    {
        auto& op = v.params.ops[(size_t) k];
        op.wave = (index + k) % 4;
        op.coarse = 0.5f + 7.5f * unit (random);
        op.fine = 20.0f * unit (random) - 10.0f;
        op.level = unit (random);
        op.attack = 0.001f + 0.02f * unit (random);
        op.decay = 0.01f + 0.2f * unit (random);
        op.sustain = index % 3 == 0 ? 0.0f : unit (random);
        op.release = 0.005f + 0.05f * unit (random);
    }

    v.params.algorithm = index % fm::kNumAlgorithms;
    v.params.lfoWave = index % 4;
    v.params.lfoRate = 0.5f + 10.0f * unit (random);
    v.params.lfoPitch = unit (random);
    v.params.lfoLevel = unit (random);
    v.params.pitchDepth = 12.0f * unit (random) - 6.0f;
    v.params.pitchAttack = 0.001f + 0.01f * unit (random);
    v.params.pitchDecay = 0.01f + 0.1f * unit (random);
    v.params.pitchSustain = unit (random);
    v.loadEnvelopeSettings();
    v.modDepthTarget = index % 2 == 0 ? 0.8f : 0.0f;
    v.bendTargetSemis = index % 5 == 0 ? 2.0f : 0.0f;
    v.prepare (index % 4 == 3 ? 96000.0 : 48000.0);
    v.noteOn (36 + 7 * index, 0.5f + 0.05f * (float) index);
    return v;
}

void renderTogetherAndAlone (std::mt19937& random)
{
    constexpr int kVoices = 9;
    std::vector<fm::Voice> together, alone;

    for (int i = 0; i < kVoices; ++i)
        together.push_back (makeVoice (i, random));

    together[4].active = false; // an idle slot among sounding ones
    alone = together;

    std::array<fm::Voice*, kVoices> pointers {};
    std::vector<std::vector<float>> outTogether (kVoices), outAlone (kVoices);
    std::array<float*, kVoices> outPointers {};
    std::array<int, kVoices> produced {};

    for (int block = 0; block < 400; ++block)
    {
        const int size = 1 + (int) (random() % 300);

        // Releases at different moments, so the voices end in different runs and mid-run.
        if (block % 37 == 5)
            for (int i = 0; i < kVoices; ++i)
                if ((block + i) % 3 == 0)
                {
                    together[(size_t) i].noteOff();
                    alone[(size_t) i].noteOff();
                }

        for (int i = 0; i < kVoices; ++i)
        {
            outTogether[(size_t) i].assign ((size_t) size, -1.0f);
            outAlone[(size_t) i].assign ((size_t) size, -1.0f);
            pointers[(size_t) i] = &together[(size_t) i];
            outPointers[(size_t) i] = outTogether[(size_t) i].data();
        }

        fm::Voice::renderBlocks (pointers.data(), outPointers.data(), produced.data(), kVoices,
                                 size);

        for (int i = 0; i < kVoices; ++i)
        {
            const int expected = alone[(size_t) i].renderBlock (outAlone[(size_t) i].data(), size);
            ASSERT_EQ (produced[(size_t) i], expected) << "voice " << i << ", block " << block;

            for (int k = 0; k < size; ++k)
                ASSERT_TRUE (reference::same (outAlone[(size_t) i][(size_t) k],
                                              outTogether[(size_t) i][(size_t) k]))
                    << "voice " << i << ", block " << block << ", sample " << k;

            ASSERT_EQ (reference::stateMismatch (alone[(size_t) i], together[(size_t) i]), "")
                << "voice " << i << ", block " << block;
        }
    }

    // The scenario ends with voices that fell silent and voices still sounding.
    int sounding = 0;

    for (const auto& v : together)
        sounding += v.isActive() ? 1 : 0;

    EXPECT_GT (sounding, 0);
    EXPECT_LT (sounding, kVoices);
}

TEST (VoiceSideBySide, EachVoiceIsExactlyItsOwnRenderBlock)
{
    const kernelbuilds::Choice restore;

    for (const auto* build : kernelbuilds::available())
    {
        SCOPED_TRACE (build->name);
        fm::math::useKernels (*build);
        std::mt19937 random (7);
        renderTogetherAndAlone (random);
    }
}

} // namespace
