// Cost of the engine's own sine and exp2 per value: the scalar functions, the block kernels of
// both builds (the AVX2 one only where the processor has it) and the C library's sinf / exp2f,
// over runs of 64 values as the voice uses them.

#include "engine/FastMath.h"
#include "engine/MathKernels.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace
{

constexpr int kRun = 64;

// Spans just under one full turn: 63 * 0.0153 = 0.9639, so the inputs are fractions of a cycle,
// not radians.
std::array<float, kRun> phases()
{
    std::array<float, kRun> values {};

    for (int i = 0; i < kRun; ++i)
        values[(size_t) i] = (float) i * 0.0153f;

    return values;
}

// Centred on zero: i = 0 gives -0.2272 and i = 63 gives 0.2201, so the results stay between about
// 0.85 and 1.17.
std::array<float, kRun> exponents()
{
    std::array<float, kRun> values {};

    for (int i = 0; i < kRun; ++i)
        values[(size_t) i] = (float) (i - 32) * 0.0071f;

    return values;
}

// `fill` must read and write exactly kRun floats, since the counter below charges each iteration
// with that many values.
template <typename Fill>
void perValue (benchmark::State& state, const std::array<float, kRun>& in, Fill fill)
{
    std::array<float, kRun> out {};

    for (auto _ : state)
    {
        fill (in.data(), out.data());
        // The results are never read, so these two calls make the compiler treat them as used;
        // otherwise it could drop the work being timed.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    // The inverted rate is seconds per value: 1,000,000 iterations in 0.064 s are 64,000,000
    // values, or 1 ns each.
    state.counters["per_value"] =
        benchmark::Counter ((double) state.iterations() * kRun,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The cast is unchecked, so the arguments registered below have to match the numbering of
// KernelLevel.
const fm::math::Kernels* kernelsFor (int which)
{
    return fm::math::kernelsFor ((fm::math::KernelLevel) which);
}

void SineKernel (benchmark::State& state)
{
    const auto* k = kernelsFor ((int) state.range (0));

    // Has to come before k is dereferenced for its label; the skipped run is reported as an error.
    if (k == nullptr)
        return state.SkipWithError ("this processor cannot run these kernels");

    state.SetLabel (k->name);
    perValue (state, phases(),
              [k] (const float* in, float* out) { k->sineOfPhases (in, out, kRun); });
}

void Exp2Kernel (benchmark::State& state)
{
    const auto* k = kernelsFor ((int) state.range (0));

    if (k == nullptr)
        return state.SkipWithError ("this processor cannot run these kernels");

    state.SetLabel (k->name);
    perValue (state, exponents(), [k] (const float* in, float* out) { k->exp2s (in, out, kRun); });
}

void SineScalar (benchmark::State& state)
{
    // The scalar sine takes radians, so the multiplication by 2 pi is part of the measured cost.
    perValue (state, phases(),
              [] (const float* in, float* out)
              {
                  for (int i = 0; i < kRun; ++i)
                      out[i] = fm::math::sine (6.2831855f * in[i]);
              });
}

void SineLibc (benchmark::State& state)
{
    perValue (state, phases(),
              [] (const float* in, float* out)
              {
                  for (int i = 0; i < kRun; ++i)
                      out[i] = std::sin (6.2831855f * in[i]);
              });
}

void Exp2Libc (benchmark::State& state)
{
    perValue (state, exponents(),
              [] (const float* in, float* out)
              {
                  // The float argument selects the single-precision overload.
                  for (int i = 0; i < kRun; ++i)
                      out[i] = std::exp2 (in[i]);
              });
}

} // namespace

// build 0: x86-64-v2, 1: AVX2+FMA, 2: AVX-512.
BENCHMARK (SineKernel)->ArgName ("build")->DenseRange (0, 2);
// DenseRange includes both ends, giving one run for each of 0, 1 and 2.
BENCHMARK (Exp2Kernel)->ArgName ("build")->DenseRange (0, 2);
BENCHMARK (SineScalar);
BENCHMARK (SineLibc);
BENCHMARK (Exp2Libc);
