// The engine's own sine and exp2 against long double sinl / exp2l over a dense sweep of the
// inputs the engine gives them, and their block forms against the scalar forms, in every
// build of the kernels this processor can run.

#include "engine/FastMath.h"
#include "engine/MathKernels.h"

#include "KernelBuilds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using fm::math::bitsOf;

using fm::math::floatFromBits;
// Distance in units in the last place between two finite floats of any sign.
std::int64_t ulpDistance (float a, float b)
{
    return std::llabs (fm::math::orderedBits (a) - fm::math::orderedBits (b));
}

struct Sweep
{
    std::int64_t checked = 0;
    std::int64_t notCorrectlyRounded = 0;
    std::int64_t worst = 0;
    float worstInput = 0.0f;
};

// Every stride-th float from `from` to `to` (both of the same sign), and both ends.
template <typename Fn, typename Truth>
Sweep sweep (float from, float to, std::uint32_t stride, Fn fn, Truth truth)
{
    Sweep result;
    const std::uint32_t a = bitsOf (from), b = bitsOf (to);
    const std::uint32_t low = std::min (a, b), high = std::max (a, b);

    const auto check = [&] (float x)
    {
        const float expected = (float) truth ((long double) x);
        const auto distance = ulpDistance (fn (x), expected);
        ++result.checked;
        result.notCorrectlyRounded += distance != 0 ? 1 : 0;

        if (distance > result.worst)
        {
            result.worst = distance;
            result.worstInput = x;
        }
    };

    for (std::uint64_t bits = low; bits <= high; bits += stride)
        check (floatFromBits ((std::uint32_t) bits));

    check (floatFromBits (high));
    return result;
}

TEST (FastMath, SineIsWithinOneUlpOverTheEnginesAngles)
{
    // Operator and LFO angles are 2π × [0, 1); the chorus adds a quarter turn on top. Negative
    // angles for symmetry. The sweep includes the tiny and subnormal angles near 0.
    struct Range
    {
        float from, to;
    };

    for (const Range range : { Range { 0.0f, 8.0f }, Range { -0.0f, -8.0f } })
    {
        const auto s = sweep (range.from, range.to, 97, fm::math::sine,
                              [] (long double x) { return sinl (x); });
        EXPECT_LE (s.worst, 1) << "worst input " << s.worstInput;
        EXPECT_LT ((double) s.notCorrectlyRounded, 1e-5 * (double) s.checked);
        EXPECT_GT (s.checked, 10'000'000);
    }
}

TEST (FastMath, Exp2IsWithinOneUlpOverPitchAndTuningExponents)
{
    // Pitch factors, fine tune and note frequencies: a few octaves either way; beyond, the
    // outer range down to underflow and up to overflow.
    struct Range
    {
        float from, to;
        std::uint32_t stride;
    };

    for (const Range range : { Range { 0.0f, 16.0f, 61 }, Range { -0.0f, -16.0f, 61 },
                               Range { 16.0f, 127.9f, 4099 }, Range { -16.0f, -149.0f, 4099 } })
    {
        const auto s = sweep (range.from, range.to, range.stride, fm::math::exp2,
                              [] (long double x) { return exp2l (x); });
        EXPECT_LE (s.worst, 1) << "worst input " << s.worstInput;
        EXPECT_LT ((double) s.notCorrectlyRounded, 1e-5 * (double) s.checked);
    }
}

TEST (FastMath, ArcsineAndTanhAreWithinOneUlpOverTheWaveformInputs)
{
    // The triangle takes asin of a sine value in -1..1, the soft square tanh of 2.5 × that.
    struct Range
    {
        float from, to;
    };

    for (const Range range : { Range { 0.0f, 1.0f }, Range { -0.0f, -1.0f } })
    {
        const auto s = sweep (range.from, range.to, 211, fm::math::arcsine,
                              [] (long double x) { return asinl (x); });
        EXPECT_LE (s.worst, 1) << "asin, worst input " << s.worstInput;
        EXPECT_LT ((double) s.notCorrectlyRounded, 1e-4 * (double) s.checked);
    }

    for (const Range range :
         { Range { 0.0f, 2.5f }, Range { -0.0f, -2.5f }, Range { 2.5f, 30.0f } })
    {
        const auto s = sweep (range.from, range.to, 211, fm::math::hyperbolicTangent,
                              [] (long double x) { return tanhl (x); });
        EXPECT_LE (s.worst, 1) << "tanh, worst input " << s.worstInput;
        EXPECT_LT ((double) s.notCorrectlyRounded, 1e-4 * (double) s.checked);
    }
}

TEST (FastMath, EdgeValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    EXPECT_EQ (bitsOf (fm::math::sine (0.0f)), bitsOf (0.0f));
    EXPECT_EQ (bitsOf (fm::math::sine (-0.0f)), bitsOf (-0.0f));
    EXPECT_TRUE (std::isnan (fm::math::sine (nan)));
    EXPECT_TRUE (std::isnan (fm::math::sine (inf)));
    EXPECT_TRUE (std::isnan (fm::math::sine (-inf)));

    EXPECT_EQ (fm::math::exp2 (0.0f), 1.0f);
    EXPECT_EQ (fm::math::exp2 (-0.0f), 1.0f);
    EXPECT_EQ (fm::math::exp2 (10.0f), 1024.0f);
    EXPECT_EQ (fm::math::exp2 (-3.0f), 0.125f);
    EXPECT_EQ (fm::math::exp2 (128.0f), inf);
    EXPECT_EQ (fm::math::exp2 (inf), inf);
    EXPECT_EQ (fm::math::exp2 (-200.0f), 0.0f);
    EXPECT_EQ (fm::math::exp2 (-inf), 0.0f);
    EXPECT_EQ (fm::math::exp2 (-149.0f), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE (std::isnan (fm::math::exp2 (nan)));
}

//==============================================================================
// Inputs for the lane checks: a sweep with odd spacing plus every awkward value.
std::vector<float> laneInputs (float from, float to)
{
    std::vector<float> values;

    for (float x = from; x < to; x += (to - from) / 40013.0f)
        values.push_back (x);

    const float inf = std::numeric_limits<float>::infinity();
    for (const float v : { 0.0f, -0.0f, 1e-30f, -1e-40f, 0.5f, 1.0f, 0.99999994f, inf, -inf,
                           std::numeric_limits<float>::quiet_NaN(), 3.0e9f, -7.5e12f, 200.0f,
                           -200.0f, std::numeric_limits<float>::max() })
        values.push_back (v);

    return values;
}

void expectSameBits (const std::vector<float>& expected, const std::vector<float>& actual,
                     const char* kernels, const char* what)
{
    ASSERT_EQ (expected.size(), actual.size());

    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ (bitsOf (expected[i]), bitsOf (actual[i]))
            << what << " (" << kernels << ") differs at " << i;
}

TEST (FastMath, BlockKernelsEqualTheScalarFormsLaneByLane)
{
    struct Case
    {
        const char* what;
        float from, to;
        void (*const fm::math::Kernels::*kernel) (const float*, float*, int) noexcept;
        float (*scalar) (float);
    };

    const Case cases[] = {
        { "sineOfPhases", -1.0f, 2.0f, &fm::math::Kernels::sineOfPhases,
          [] (float p) { return fm::math::sine (6.2831855f * p); } },
        { "sines", -10.0f, 10.0f, &fm::math::Kernels::sines, fm::math::sine },
        { "exp2s", -40.0f, 40.0f, &fm::math::Kernels::exp2s, fm::math::exp2 },
        { "triangles", -1.5f, 1.5f, &fm::math::Kernels::triangles,
          [] (float s) { return fm::math::arcsine (std::clamp (s, -1.0f, 1.0f)) * 0.63661975f; } },
        { "softSquares", -12.0f, 12.0f, &fm::math::Kernels::softSquares,
          [] (float s) { return fm::math::hyperbolicTangent (2.5f * s); } },
    };

    for (const auto* kernels : kernelbuilds::available())
    {
        for (const auto& c : cases)
        {
            const auto in = laneInputs (c.from, c.to);
            std::vector<float> expected (in.size()), actual (in.size());

            for (size_t i = 0; i < in.size(); ++i)
                expected[i] = c.scalar (in[i]);

            (kernels->*(c.kernel)) (in.data(), actual.data(), (int) in.size());
            expectSameBits (expected, actual, kernels->name, c.what);

            // Every length of a last partial group, and in place.
            for (int count = 1; count <= 9; ++count)
            {
                std::vector<float> part (in.end() - count, in.end());
                (kernels->*(c.kernel)) (part.data(), part.data(), count);
                expectSameBits (std::vector<float> (expected.end() - count, expected.end()), part,
                                kernels->name, c.what);
            }
        }
    }
}

} // namespace
