// fx::advancePhase jumps through runs of phase steps; it must land on the bits of the plain
// loop for any phase, step and length, including steps that fall exactly halfway between two
// doubles of a binade (where rounding to even alternates the increment) and phases near 1.

#include "fx/FxBus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{

double plain (double phase, double step, int frames)
{
    for (int n = 0; n < frames; ++n)
    {
        phase += step;

        if (phase >= 1.0)
            phase -= 1.0;
    }

    return phase;
}

void expectSame (double phase, double step, int frames)
{
    const double expected = plain (phase, step, frames);
    const double actual = fx::advancePhase (phase, step, frames);
    ASSERT_EQ (std::memcmp (&expected, &actual, sizeof expected), 0)
        << "phase " << phase << " step " << step << " frames " << frames << ": " << expected
        << " vs " << actual;
}

TEST (PhaseAdvance, EqualsThePlainLoop)
{
    // Chorus rates over the sample rates, phases anywhere, and lengths of a block or more.
    std::mt19937_64 random (1234);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0, 192000.0 };

    for (int i = 0; i < 4000; ++i)
    {
        const double rate = rates[(size_t) i % 5];
        const float hz = (float) (0.05 + 9.95 * unit (random));
        const double phase = i % 7 == 0 ? 0.0 : unit (random);
        expectSame (phase, hz / rate, 1 + (int) (unit (random) * 5000.0));
    }
}

TEST (PhaseAdvance, HalfwaySteps)
{
    // Steps whose value is an odd number of half-ulps of the binade [0.5, 1) or [0.25, 0.5),
    // and steps of a single ulp or less there.
    const double ulpHigh = std::ldexp (1.0, -53);
    const double steps[] = { 3.5 * ulpHigh,         1.5 * ulpHigh,
                             0.5 * ulpHigh,         ulpHigh,
                             1000001.5 * ulpHigh,   0.75 * ulpHigh,
                             std::ldexp (1.0, -20), std::ldexp (3.0, -30),
                             1.0 / 48000.0 };
    const double phases[] = { 0.5, 0.75, 0.25, 0.3, std::nextafter (1.0, 0.0), 1e-9, 0.0 };

    for (const double step : steps)
        for (const double phase : phases)
            for (const int frames : { 1, 2, 3, 511, 512, 4099 })
                expectSame (phase, step, frames);
}

} // namespace
