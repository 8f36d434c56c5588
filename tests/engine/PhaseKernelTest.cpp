// The operator phase kernel against the plain per-sample accumulation (phase += double (base ×
// ratio) / rate, wrapped by its floor), bit for bit, in every kernel build this processor can
// run, one voice and up to four side by side. The FMA build forms the quotient from the
// reciprocal and wraps without a branch when a voice allows it, so the cases reach both sides of
// that test.

#include "engine/FastMath.h"
#include "engine/MathKernels.h"

#include "KernelBuilds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

using fm::math::bitsOf;

// Bits, except that every NaN counts as one value: which operand's NaN an addition passes on
// depends on the order the compiler gives the operands.
std::uint64_t comparable (double v)
{
    return std::isnan (v) ? 1 : bitsOf (v);
}

std::uint64_t comparable (float v)
{
    return std::isnan (v) ? 1 : bitsOf (v);
}

constexpr int kStride = 64;

struct PhaseVoice
{
    std::array<double, 4> phases;
    std::array<float, 4> ratio;
    double rate;
    std::vector<float> base;
};

// The accumulation written out sample by sample.
std::vector<float> plainRows (PhaseVoice& voice, int count)
{
    std::vector<float> rows (4 * kStride, -1.0f);

    for (int i = 0; i < count; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double& phase = voice.phases[(size_t) j];
            phase += (double) (voice.base[(size_t) i] * voice.ratio[(size_t) j]) / voice.rate;

            if (phase >= 1.0)
                phase -= std::floor (phase);

            rows[(size_t) (j * kStride + i)] = (float) phase;
        }

    return rows;
}

// Frequencies of every kind: note frequencies, tiny and zero ones, ones just under and over
// half the rate, above the rate, and the ones no note has (negative, infinite, NaN).
PhaseVoice makeVoice (std::mt19937& random, double rate, int kind)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    PhaseVoice voice { {}, {}, rate, std::vector<float> (kStride) };

    for (size_t j = 0; j < 4; ++j)
    {
        voice.phases[j] = (double) unit (random) * 0.999;
        voice.ratio[j] = 0.25f + 15.75f * unit (random);
    }

    for (auto& f : voice.base)
    {
        const float u = unit (random);

        const float half = (float) (rate / 2.0);
        const float odd = u < 0.1f
                              ? std::numeric_limits<float>::infinity()
                              : (u < 0.2f ? std::numeric_limits<float>::quiet_NaN() : -300.0f * u);
        const float byKind[] = {
            20.0f + 4000.0f * u,                // notes
            u < 0.3f ? 0.0f : 1.0e-30f * u,     // silent pitch
            half / 16.0f * (0.98f + 0.02f * u), // near half the rate at the top ratio
            half / 8.0f * (0.5f + 3.0f * u),    // at and above the rate
            odd,                                // what no note has
            20.0f + half / 20.0f * u,           // notes far below half the rate
        };
        f = byKind[kind];
    }

    return voice;
}

TEST (PhaseKernel, EqualsThePlainAccumulationInEveryBuild)
{
    std::mt19937 random (20261219);

    for (const auto* kernels : kernelbuilds::available())
        for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 22050.5, 1.0e6, 8000.0 })
            for (int kind = 0; kind < 6; ++kind)
                for (const int count : { 64, 37, 3, 1 })
                    for (int numVoices = 1; numVoices <= fm::math::kMaxPhaseVoices; ++numVoices)
                    {
                        // The first voice of the kind in question, the others ordinary notes at
                        // other rates, so one odd voice turns the whole call to the general path.
                        constexpr int kVoices = fm::math::kMaxPhaseVoices;
                        PhaseVoice voices[kVoices] = { makeVoice (random, rate, kind),
                                                       makeVoice (random, rate * 1.5, 5),
                                                       makeVoice (random, rate, 5),
                                                       makeVoice (random, rate * 0.5, 5) };
                        PhaseVoice expected[kVoices] = { voices[0], voices[1], voices[2],
                                                         voices[3] };
                        std::vector<float> rows[kVoices];
                        fm::math::OperatorPhases phases[kVoices];

                        for (int r = 0; r < kVoices; ++r)
                            rows[r].assign (4 * kStride, -1.0f);

                        for (int r = 0; r < kVoices; ++r)
                            phases[r] = { voices[r].phases.data(), voices[r].base.data(),
                                          voices[r].ratio.data(), voices[r].rate, rows[r].data() };

                        kernels->advancePhases (phases, numVoices, kStride, count);

                        for (int r = 0; r < numVoices; ++r)
                        {
                            const auto want = plainRows (expected[r], count);

                            for (size_t k = 0; k < want.size(); ++k)
                                ASSERT_EQ (comparable (want[k]), comparable (rows[r][k]))
                                    << kernels->name << ", rate " << rate << ", kind " << kind
                                    << ", count " << count << ", voice " << r << ", row "
                                    << k / kStride << ", sample " << k % kStride;

                            for (size_t j = 0; j < 4; ++j)
                                ASSERT_EQ (comparable (expected[r].phases[j]),
                                           comparable (voices[r].phases[j]))
                                    << kernels->name << ", final phase " << j;
                        }
                    }
}

} // namespace
