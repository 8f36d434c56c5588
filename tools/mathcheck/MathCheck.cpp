// Checks fm::math::sine, exp2, arcsine and hyperbolicTangent on every float of the engine's
// domain against long double sinl / exp2l / asinl / tanhl, and the block kernels of every
// build this processor can run against the scalar forms. Prints the worst error in units in the
// last place and the share of results that are not the correctly rounded float; exits with 1 if any
// result is more than one unit off or a kernel differs from the scalar form.
//
//   velmora-mathcheck            sine on [-8, 8], exp2 on [-150, 128], asin on [-1, 1],
//                                tanh on [-30, 30]
//   velmora-mathcheck --quick    every 16th float only

#include "engine/FastMath.h"
#include "engine/MathKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using fm::math::bitsOf;

using fm::math::floatFromBits;
using fm::math::orderedBits;

struct Result
{
    std::uint64_t checked = 0, notCorrectlyRounded = 0, kernelMismatches = 0;
    std::int64_t worst = 0;
    float worstInput = 0.0f;
};

using Scalar = float (*) (float);
using Truth = long double (*) (long double);
using Block = void (*) (const float*, float*, int) noexcept;

// All floats whose bit patterns lie in [low, high], in runs of 4096.
void check (Result& r, std::uint32_t low, std::uint32_t high, std::uint32_t step, Scalar scalar,
            Truth truth, const std::vector<Block>& blocks)
{
    constexpr int kRun = 4096;
    std::vector<float> in (kRun), expected (kRun), actual (kRun);
    std::uint64_t bits = low;

    while (bits <= high)
    {
        int n = 0;

        for (; n < kRun && bits <= high; ++n, bits += step)
            in[(size_t) n] = floatFromBits ((std::uint32_t) bits);

        for (int i = 0; i < n; ++i)
        {
            const float x = in[(size_t) i];
            expected[(size_t) i] = scalar (x);
            const float exact = (float) truth ((long double) x);
            const auto distance =
                std::llabs (orderedBits (expected[(size_t) i]) - orderedBits (exact));
            r.notCorrectlyRounded += distance != 0 ? 1 : 0;

            if (distance > r.worst)
            {
                r.worst = distance;
                r.worstInput = x;
            }
        }

        for (const Block block : blocks)
        {
            block (in.data(), actual.data(), n);

            for (int i = 0; i < n; ++i)
                r.kernelMismatches +=
                    bitsOf (actual[(size_t) i]) != bitsOf (expected[(size_t) i]) ? 1 : 0;
        }

        r.checked += (std::uint64_t) n;
    }
}

bool report (const char* what, const Result& r)
{
    std::printf ("%-5s %12llu floats  worst %lld ulp (at %.9g)  not correctly rounded %llu "
                 "(%.2e)  kernel mismatches %llu\n",
                 what, (unsigned long long) r.checked, (long long) r.worst, (double) r.worstInput,
                 (unsigned long long) r.notCorrectlyRounded,
                 (double) r.notCorrectlyRounded / (double) r.checked,
                 (unsigned long long) r.kernelMismatches);
    return r.worst <= 1 && r.kernelMismatches == 0;
}

} // namespace

int main (int argc, char** argv)
{
    const bool quick = argc > 1 && std::string (argv[1]) == "--quick";
    const std::uint32_t step = quick ? 16 : 1;

    const fm::math::Kernels* builds[fm::math::kNumKernelLevels];
    const int numBuilds = fm::math::allKernels (builds);
    std::vector<Block> sines, exps, triangles, squares;
    std::printf ("kernels checked:");

    for (int b = 0; b < numBuilds; ++b)
    {
        sines.push_back (builds[b]->sines);
        exps.push_back (builds[b]->exp2s);
        triangles.push_back (builds[b]->triangles);
        squares.push_back (builds[b]->softSquares);
        std::printf ("%s %s", b == 0 ? "" : ",", builds[b]->name);
    }

    std::printf ("\n");

    const auto sine = [] (long double x) { return sinl (x); };
    const auto exp2 = [] (long double x) { return exp2l (x); };

    Result s;
    check (s, 0u, bitsOf (8.0f), step, fm::math::sine, sine, sines);
    check (s, 0x80000000u, bitsOf (-8.0f), step, fm::math::sine, sine, sines);

    Result e;
    check (e, 0u, bitsOf (128.0f), step, fm::math::exp2, exp2, exps);
    check (e, 0x80000000u, bitsOf (-150.0f), step, fm::math::exp2, exp2, exps);

    // The waveform kernels work on sine values: the triangle kernel is asin × 0.63661975f
    // and the soft square tanh (2.5 × s); they are checked against those compositions.
    std::vector<Block> none;
    const auto asinTruth = [] (long double x) { return asinl (x); };
    const auto tanhTruth = [] (long double x) { return tanhl (x); };

    Result a;
    check (a, 0u, bitsOf (1.0f), step, fm::math::arcsine, asinTruth, none);
    check (a, 0x80000000u, bitsOf (-1.0f), step, fm::math::arcsine, asinTruth, none);

    Result t;
    check (t, 0u, bitsOf (30.0f), step, fm::math::hyperbolicTangent, tanhTruth, none);
    check (t, 0x80000000u, bitsOf (-30.0f), step, fm::math::hyperbolicTangent, tanhTruth, none);

    const auto triangle = [] (float v)
    { return fm::math::arcsine (v < -1.0f ? -1.0f : (1.0f < v ? 1.0f : v)) * 0.63661975f; };
    const auto square = [] (float v) { return fm::math::hyperbolicTangent (2.5f * v); };
    const auto same = [] (long double) { return 0.0L; };
    Result triangleKernels, squareKernels;
    check (triangleKernels, 0u, bitsOf (1.0f), step * 4, triangle, same, triangles);
    check (triangleKernels, 0x80000000u, bitsOf (-1.0f), step * 4, triangle, same, triangles);
    check (squareKernels, 0u, bitsOf (12.0f), step * 4, square, same, squares);
    check (squareKernels, 0x80000000u, bitsOf (-12.0f), step * 4, square, same, squares);

    // The phase kernel's quotient (the fast builds form it from the reciprocal of the rate):
    // every positive float frequency below half of each common rate, four per call as the
    // ratios of a base of 1, each increment read back as the phase it leaves after one sample.
    std::uint64_t quotientsChecked = 0, quotientMismatches = 0;

    for (const double rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        const std::uint32_t last = bitsOf (std::nextafter ((float) (rate / 2.0), 0.0f));
        const float one = 1.0f;
        float rows[4];

        for (std::uint32_t bits = 1; bits <= last; bits += 4 * step)
        {
            float ratio[4];

            for (std::uint32_t j = 0; j < 4; ++j)
                ratio[j] = floatFromBits (std::min (bits + j * step, last));

            for (int b = 0; b < numBuilds; ++b)
            {
                double phases[4] = { 0.0, 0.0, 0.0, 0.0 };
                const fm::math::OperatorPhases run { phases, &one, ratio, rate, rows };
                builds[b]->advancePhases (&run, 1, 1, 1);

                for (int j = 0; j < 4; ++j)
                {
                    quotientsChecked += 1;
                    quotientMismatches +=
                        bitsOf (phases[j]) != bitsOf ((double) ratio[j] / rate) ? 1 : 0;
                }
            }
        }
    }

    std::printf ("phase increments: %llu checked, %llu differ from the division\n",
                 (unsigned long long) quotientsChecked, (unsigned long long) quotientMismatches);

    const bool sineOk = report ("sine", s);
    const bool exp2Ok = report ("exp2", e);
    const bool asinOk = report ("asin", a);
    const bool tanhOk = report ("tanh", t);
    std::printf ("waveform kernels: triangle mismatches %llu, soft square mismatches %llu\n",
                 (unsigned long long) triangleKernels.kernelMismatches,
                 (unsigned long long) squareKernels.kernelMismatches);
    const bool shapesOk =
        triangleKernels.kernelMismatches == 0 && squareKernels.kernelMismatches == 0;
    return sineOk && exp2Ok && asinOk && tanhOk && shapesOk && quotientMismatches == 0 ? 0 : 1;
}
