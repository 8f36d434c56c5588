#pragma once

namespace fm::math
{

// Block forms of the functions of FastMath.h: each output is bit for bit the scalar function of
// its input. Three builds of the same code exist, for the x86-64-v2 baseline, for AVX2 with FMA
// and for AVX-512 (the fastest one the processor runs is chosen at run time); they evaluate the
// same IEEE operations in the same order (no fused multiply-add where the result would differ),
// so they agree with each other and with the scalar form on every input.
// The most runs advancePhases takes at once.
constexpr int kMaxPhaseRuns = 4;

// The four operator phase accumulators of one voice over a run of samples.
struct PhaseRun
{
    double* phases;
    const float* baseFrequency;
    const float* ratio;
    double sampleRate;
    float* rows;
};

struct Kernels
{
    // out[i] = sine (6.2831855f × phases[i]), the product taken in float.
    void (*sineOfPhases) (const float* phases, float* out, int count) noexcept;
    // out[i] = sine (x[i]).
    void (*sines) (const float* x, float* out, int count) noexcept;
    // out[i] = exp2 (x[i]).
    void (*exp2s) (const float* x, float* out, int count) noexcept;
    // out[i] = arcsine (sines[i] clamped to -1..1) × 0.63661975f: the triangle waveform.
    void (*triangles) (const float* sines, float* out, int count) noexcept;
    // out[i] = hyperbolicTangent (2.5f × sines[i]): the soft square waveform.
    void (*softSquares) (const float* sines, float* out, int count) noexcept;
    // For each run r < numRuns (1 to kMaxPhaseRuns), i < count and operator j < 4: phases[j] +=
    // double (baseFrequency[i] × ratio[j]) / sampleRate, replaced by its fraction when not below
    // 1; rows[j × rowStride + i] receives float (phases[j]). The runs are stepped side by side.
    void (*advancePhases) (const PhaseRun* runs, int numRuns, int rowStride, int count) noexcept;
    // out[i] = x - floor (x) with x = phases[i] + modulation[i] / 6.2831855f (all float), or
    // x = phases[i] when modulation is nullptr: an operator's phase fraction.
    void (*positions) (const float* phases, const float* modulation, float* out,
                       int count) noexcept;
    // 0 for the baseline build, 1 for AVX2+FMA, 2 for AVX-512: code outside the kernels that
    // has builds of its own for these instruction sets follows the kernels' choice.
    int level;
    const char* name;
};

// The kernels in use: the AVX-512 build, else the AVX2 build, when the processor supports it,
// otherwise the baseline.
const Kernels& kernels() noexcept;

// The baseline build, always available.
const Kernels& baselineKernels() noexcept;

// The AVX2+FMA build, or nullptr when this processor cannot run it.
const Kernels* avx2Kernels() noexcept;

// The AVX-512 build, or nullptr when this processor cannot run it.
const Kernels* avx512Kernels() noexcept;

// Every build this processor can run, the baseline first; returns how many.
constexpr int kMaxKernelBuilds = 3;
int allKernels (const Kernels* (&builds)[kMaxKernelBuilds]) noexcept;

// Selects the kernels in use (for tests and benchmarks that compare the builds). Not for the
// audio thread.
void useKernels (const Kernels& chosen) noexcept;

} // namespace fm::math
