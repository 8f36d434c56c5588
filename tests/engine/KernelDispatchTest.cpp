// Every build of the block kernels (x86-64-v2 and, where the processor has them, AVX2+FMA and
// AVX-512) must
// give the samples of the straightforward reference: a voice for every waveform and algorithm
// with vibrato, bend and tremolo moving, and the effects bus with every effect mixed in.

#include "engine/MathKernels.h"
#include "engine/Voice.h"
#include "fx/FxBus.h"

#include "../fx/FxReference.h"
#include "../fx/FxTestSignal.h"
#include "KernelBuilds.h"
#include "ReferenceVoice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{

// The notes only tell the reader which builds went unchecked; a missing build does not fail a
// test. The second is an else branch because the AVX-512 level also needs AVX2 and FMA, so without
// those the first note already covers it.
std::vector<const fm::math::Kernels*> availableKernels()
{
    using fm::math::KernelLevel;

    if (fm::math::kernelsFor (KernelLevel::avx2) == nullptr)
        std::printf ("[ NOTE     ] no AVX2+FMA here: only the baseline kernels are checked\n");
    else if (fm::math::kernelsFor (KernelLevel::avx512) == nullptr)
        std::printf ("[ NOTE     ] no AVX-512 here: the AVX-512 kernels are not checked\n");

    return kernelbuilds::available();
}

// Returns a voice that is already sounding: parameters first, then the envelope settings, the
// modulation and bend targets, the sample rate and last the note. Callers copy it to get two
// voices in the same state.
fm::Voice makeVoice (int wave, int algorithm, int lfoWave)
{
    fm::Voice v;

    for (int k = 0; k < fm::kNumOperators; ++k)
    {
        auto& op = v.params.ops[(size_t) k];
        op.wave = wave;
        // Each operator gets its own values, so mixing two of them up can show in the samples: for
        // k = 0, 1, 2 coarse is 1, 2, 3, fine is -4, -1, 2 and level is 0.9, 0.8, 0.7.
        op.coarse = 1.0f + (float) k;
        op.fine = 3.0f * (float) k - 4.0f;
        op.level = 0.9f - 0.1f * (float) k;
        op.attack = 0.002f;
        op.decay = 0.05f;
        op.sustain = 0.6f;
    }

    v.params.algorithm = algorithm;
    v.params.lfoWave = lfoWave;
    v.params.lfoRate = 6.5f;
    v.params.lfoPitch = 1.0f;
    v.params.lfoLevel = 0.5f;
    v.params.pitchDepth = 2.0f;
    v.loadEnvelopeSettings();
    v.modDepthTarget = 1.0f;
    v.bendTargetSemis = 0.7f;
    v.prepare (48000.0);
    v.noteOn (62, 0.8f);
    return v;
}

// The level for each set of processor features: the fastest one whose instruction sets are all
// there.
TEST (KernelDispatch, ChoosesTheFastestLevelTheFeaturesAllow)
{
    using fm::math::KernelLevel;

    struct Case
    {
        const char* what;
        fm::math::CpuFeatures features; // avx2, fma, avx512f, avx512dq, avx512vl
        KernelLevel expected;
    };

    // One missing feature drops the choice to the next level that is complete, not simply one step
    // down: with all three AVX-512 flags but no FMA, AVX2 is ruled out too and the baseline
    // remains.
    const Case cases[] = {
        { "nothing beyond the baseline", {}, KernelLevel::baseline },
        { "AVX2 without FMA", { true, false, false, false, false }, KernelLevel::baseline },
        { "FMA without AVX2", { false, true, false, false, false }, KernelLevel::baseline },
        { "AVX2 and FMA", { true, true, false, false, false }, KernelLevel::avx2 },
        { "AVX2, FMA and AVX-512 F, DQ, VL",
          { true, true, true, true, true },
          KernelLevel::avx512 },
        { "AVX-512 without VL", { true, true, true, true, false }, KernelLevel::avx2 },
        { "AVX-512 without DQ", { true, true, true, false, true }, KernelLevel::avx2 },
        { "AVX-512 F alone", { true, true, true, false, false }, KernelLevel::avx2 },
        { "AVX-512 without AVX2", { false, true, true, true, true }, KernelLevel::baseline },
        { "AVX-512 without FMA", { true, false, true, true, true }, KernelLevel::baseline },
    };

    for (const auto& c : cases)
        EXPECT_EQ ((int) fm::math::fastestLevel (c.features), (int) c.expected) << c.what;
}

// This processor's fastest level is the build the program starts with, and every level up to
// it (and none beyond) has a build of its own.
TEST (KernelDispatch, StartsWithTheBuildOfThisProcessorsFastestLevel)
{
    using fm::math::KernelLevel;
    const KernelLevel fastest = fm::math::fastestLevel (fm::math::cpuFeatures());

    EXPECT_EQ ((int) fm::math::fastestKernels().level, (int) fastest);
    // Compares addresses, so it must be the very same build. This holds only while no other test
    // leaves its own choice in place, which is why the tests below hold a Choice.
    EXPECT_EQ (&fm::math::kernels(), &fm::math::fastestKernels());
    std::printf ("[ NOTE     ] kernels in use: %s\n", fm::math::kernels().name);

    for (int level = 0; level < fm::math::kNumKernelLevels; ++level)
    {
        const auto* build = fm::math::kernelsFor ((KernelLevel) level);
#if defined(__x86_64__)
        // Demands both directions at once: if the fastest level is 1, levels 0 and 1 must have a
        // build and level 2 must give null. It relies on the levels being numbered from slowest to
        // fastest.
        ASSERT_EQ (build != nullptr, level <= (int) fastest) << "level " << level;
#else
        ASSERT_EQ (build != nullptr, level == 0) << "level " << level;
#endif
        if (build != nullptr)
        {
            EXPECT_EQ ((int) build->level, level);
        }
    }
}

TEST (KernelDispatch, EveryBuildRendersTheReferenceVoice)
{
    // Must stand before the first useKernels, since it saves the build in use when it is
    // constructed. Its destructor also runs when a failed ASSERT leaves the test early.
    kernelbuilds::Choice restore;

    for (const auto* kernels : availableKernels())
    {
        fm::math::useKernels (*kernels);

        for (int wave = 0; wave < 4; ++wave)
        {
            for (int algorithm = 0; algorithm < fm::kNumAlgorithms; ++algorithm)
            {
                fm::Voice fast = makeVoice (wave, algorithm, algorithm % 2);
                // Copied before anything is rendered, so both voices start from the same state.
                fm::Voice plain = fast;
                std::vector<float> block (300);

                for (int b = 0; b < 12; ++b)
                {
                    // Both voices are released after 8 × 300 = 2400 samples, so the remaining four
                    // blocks cover the release.
                    if (b == 8)
                    {
                        fast.noteOff();
                        plain.noteOff();
                    }

                    // The block may come back shorter than asked; the reference then advances by
                    // the same n samples and the two voices stay in step.
                    const int n = fast.renderBlock (block.data(), (int) block.size());

                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE (reference::same (block[(size_t) i], reference::render (plain)))
                            << kernels->name << " wave " << wave << " algorithm " << algorithm
                            << " block " << b << " sample " << i;
                }

                // Catches a difference in the voices' state that has not reached the samples yet.
                EXPECT_EQ (reference::stateMismatch (fast, plain), "") << kernels->name;
            }
        }
    }
}

TEST (KernelDispatch, EveryBuildRunsTheReferenceEffects)
{
    kernelbuilds::Choice restore;

    for (const auto* kernels : availableKernels())
    {
        fm::math::useKernels (*kernels);

        // New buses for each build, so nothing left over from the previous build's run enters the
        // comparison.
        fx::FxBus bus;
        fxref::Bus plain;
        bus.prepare (48000.0);
        plain.prepare (48000.0);
        bus.setParams (fxtest::allEffectsMixedIn());
        plain.setParams (fxtest::allEffectsMixedIn());

        std::vector<float> left (4800), right (4800);

        for (size_t i = 0; i < left.size(); ++i)
        {
            // A repeatable, noise-like signal from -1 to 0.999: the first values are -1, 0.919 and
            // 0.838. As 7919 and 2000 share no factor, all 2000 steps occur before it repeats.
            left[i] = (float) ((i * 7919) % 2000) / 1000.0f - 1.0f;
            right[i] = -0.5f * left[i];
        }

        // Both buses work in place, so the reference needs its copy of the input before either one
        // runs.
        std::vector<float> expectedL = left, expectedR = right;

        for (size_t i = 0; i < left.size(); ++i)
            plain.process (expectedL[i], expectedR[i]);

        bus.process (left.data(), right.data(), (int) left.size());

        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_TRUE (fxtest::bits (left[i]) == fxtest::bits (expectedL[i]) &&
                         fxtest::bits (right[i]) == fxtest::bits (expectedR[i]))
                << kernels->name << " frame " << i;
    }
}

} // namespace
