// The operator phase kernel against the plain per-sample accumulation (phase += double (base ×
// ratio) / rate, wrapped by its floor), bit for bit, in every kernel build this processor can
// run, one run and two side by side. The FMA build forms the quotient from the reciprocal and
// wraps without a branch when a run allows it, so the cases reach both sides of that test.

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

struct Lane
{
    std::array<double, 4> phases;
    std::array<float, 4> ratio;
    double rate;
    std::vector<float> base;
};

// The accumulation written out sample by sample.
std::vector<float> plainRows (Lane& lane, int count)
{
    std::vector<float> rows (4 * kStride, -1.0f);

    for (int i = 0; i < count; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double& phase = lane.phases[(size_t) j];
            phase += (double) (lane.base[(size_t) i] * lane.ratio[(size_t) j]) / lane.rate;

            if (phase >= 1.0)
                phase -= std::floor (phase);

            rows[(size_t) (j * kStride + i)] = (float) phase;
        }

    return rows;
}

// Frequencies of every kind: note frequencies, tiny and zero ones, ones just under and over
// half the rate, above the rate, and the ones no note has (negative, infinite, NaN).
Lane makeLane (std::mt19937& random, double rate, int kind)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    Lane lane { {}, {}, rate, std::vector<float> (kStride) };

    for (size_t j = 0; j < 4; ++j)
    {
        lane.phases[j] = (double) unit (random) * 0.999;
        lane.ratio[j] = 0.25f + 15.75f * unit (random);
    }

    for (auto& f : lane.base)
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

    return lane;
}

TEST (PhaseKernel, EqualsThePlainAccumulationInEveryBuild)
{
    std::mt19937 random (20261219);

    for (const auto* kernels : kernelbuilds::available())
        for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 22050.5, 1.0e6, 8000.0 })
            for (int kind = 0; kind < 6; ++kind)
                for (const int count : { 64, 37, 3, 1 })
                    for (int numRuns = 1; numRuns <= fm::math::kMaxPhaseRuns; ++numRuns)
                    {
                        // The first run of the kind in question, the others ordinary notes at
                        // other rates, so one odd run turns the whole call to the general path.
                        constexpr int kRuns = fm::math::kMaxPhaseRuns;
                        Lane lanes[kRuns] = { makeLane (random, rate, kind),
                                              makeLane (random, rate * 1.5, 5),
                                              makeLane (random, rate, 5),
                                              makeLane (random, rate * 0.5, 5) };
                        Lane expected[kRuns] = { lanes[0], lanes[1], lanes[2], lanes[3] };
                        std::vector<float> rows[kRuns];
                        fm::math::PhaseRun runs[kRuns];

                        for (int r = 0; r < kRuns; ++r)
                            rows[r].assign (4 * kStride, -1.0f);

                        for (int r = 0; r < kRuns; ++r)
                            runs[r] = { lanes[r].phases.data(), lanes[r].base.data(),
                                        lanes[r].ratio.data(), lanes[r].rate, rows[r].data() };

                        kernels->advancePhases (runs, numRuns, kStride, count);

                        for (int r = 0; r < numRuns; ++r)
                        {
                            const auto want = plainRows (expected[r], count);

                            for (size_t k = 0; k < want.size(); ++k)
                                ASSERT_EQ (comparable (want[k]), comparable (rows[r][k]))
                                    << kernels->name << ", rate " << rate << ", kind " << kind
                                    << ", count " << count << ", run " << r << ", row "
                                    << k / kStride << ", sample " << k % kStride;

                            for (size_t j = 0; j < 4; ++j)
                                ASSERT_EQ (comparable (expected[r].phases[j]),
                                           comparable (lanes[r].phases[j]))
                                    << kernels->name << ", final phase " << j;
                        }
                    }
}

} // namespace
