#pragma once

namespace fm::math
{

// Block forms of the functions of FastMath.h and of the voice's per-sample arithmetic: each
// output is bit for bit the scalar expression of its inputs. The same code is built once per
// instruction-set level (the fastest one the processor runs is chosen at run time); every build
// evaluates the same IEEE operations in the same order (no fused multiply-add where the result
// would differ), so they agree with each other and with the scalar forms on every input.

// The instruction-set levels the kernels are built for, slowest first.
enum class KernelLevel
{
    baseline, // the build's own instruction set: x86-64-v2 (SSE4.2), or NEON on ARM64
    avx2,     // x86-64-v3: AVX2 with FMA
    avx512,   // x86-64-v4: AVX-512 F, DQ and VL besides AVX2 and FMA
};

constexpr int kNumKernelLevels = 3;

// The processor features the choice of level depends on.
struct CpuFeatures
{
    bool avx2 = false;
    bool fma = false;
    bool avx512f = false;
    bool avx512dq = false;
    bool avx512vl = false;
};

// The features of this processor (none off x86-64).
CpuFeatures cpuFeatures() noexcept;

// The fastest level a processor with these features runs.
KernelLevel fastestLevel (const CpuFeatures& features) noexcept;

// The most voices advancePhases takes at once.
constexpr int kMaxPhaseVoices = 4;

// One voice's four operator phase accumulators, and what drives them, over a stretch of samples.
struct OperatorPhases
{
    double* phases;
    const float* baseFrequency;
    const float* ratio;
    double sampleRate;
    float* rows;
};

// The inputs of a voice's per-sample control values over a stretch of samples.
struct ControlInputs
{
    const float* pitchEnvelope;
    const float* bend;         // semitones
    const float* wheel;        // the smoothed modulation wheel: the tremolo's depth
    const float* vibratoDepth; // the vibrato's: the wheel, deepened by pressure
    const float* lfo;          // the LFO's waveform
    float pitchDepth;
    float vibratoRange;
    float lfoLevel;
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
    // For each voice v < numVoices (1 to kMaxPhaseVoices), i < count and operator j < 4:
    // phases[j] += double (baseFrequency[i] × ratio[j]) / sampleRate, replaced by its fraction
    // when not below 1; rows[j × rowStride + i] receives float (phases[j]). The voices are
    // stepped side by side.
    void (*advancePhases) (const OperatorPhases* voices, int numVoices, int rowStride,
                           int count) noexcept;
    // out[i] = x - floor (x) with x = phases[i] + modulation[i] / 6.2831855f (all float), or
    // x = phases[i] when modulation is nullptr: an operator's phase fraction.
    void (*phaseFractions) (const float* phases, const float* modulation, float* out,
                            int count) noexcept;
    // For four LFOs v side by side and i < count: phases[v] += steps[v], less 1 when it reaches
    // 1; rows[v][i] = f - floor (f) with f = float (phases[v]).
    void (*lfoFractions) (double* phases, const double* steps, float* const* rows,
                          int count) noexcept;
    // The voice's run-wide arithmetic, from here to voiceOutput; the arrays of one call never
    // overlap.
    // exponent[i] = (pitchEnvelope[i] × pitchDepth + bend[i] + vibratoDepth × wheel[i] × lfo[i])
    // / 12 and gain[i] = 1 - 0.5 × lfo[i] × lfoLevel × wheel[i], each product from the left.
    void (*controlValues) (const ControlInputs& in, float* exponent, float* gain,
                           int count) noexcept;
    // x[i] = factor × x[i].
    void (*scaleBy) (float factor, float* x, int count) noexcept;
    // x[i] = factors[i] × x[i].
    void (*multiplyInto) (const float* factors, float* x, int count) noexcept;
    // sum[i] += x[i] × level.
    void (*addScaled) (const float* x, float level, float* sum, int count) noexcept;
    // sum[i] += x[i] × level × 6.2831855f (from the left): an operator's modulation of another.
    void (*addModulation) (const float* x, float level, float* sum, int count) noexcept;
    // out[i] = gain[i] × (velocityGain × carriers[i]).
    void (*voiceOutput) (const float* gain, float velocityGain, const float* carriers, float* out,
                         int count) noexcept;
    KernelLevel level;
    const char* name;
};

// The build of a level, or nullptr when this processor (or this build of the program) cannot run
// it.
const Kernels* kernelsFor (KernelLevel level) noexcept;

// The build of the fastest level this processor runs, which kernels() starts with.
const Kernels& fastestKernels() noexcept;

// The kernels in use.
const Kernels& kernels() noexcept;

// Every build this processor can run, the baseline first; returns how many.
int allKernels (const Kernels* (&builds)[kNumKernelLevels]) noexcept;

// Selects the kernels in use (for tests and benchmarks that compare the builds). Not for the
// audio thread.
void useKernels (const Kernels& chosen) noexcept;

} // namespace fm::math
