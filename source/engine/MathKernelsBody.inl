// The block kernels, written once against the lane layer (MathKernelsLanes.inl) and compiled
// once per instruction set (MathKernelsBaseline.cpp, MathKernelsAvx2.cpp, MathKernelsAvx512.cpp)
// inside a namespace of each file's own. The including file sets VELMORA_KERNEL_LANES, the number
// of values the waveform and exponential kernels take at once (4, or 8 with AVX-512). Every lane
// performs exactly the operations of the scalar forms in FastMath.h and of the voice's per-sample
// algorithm. Only compiler built-ins and intrinsics are used here, so this code pulls in no
// inline functions shared with other files.

#include "engine/MathKernelsLanes.inl"
#include "engine/MathPolynomials.inl"
#include "engine/MathReductions.inl"

//==============================================================================
inline FloatV sineV (FloatV x) noexcept
{
    return narrow (reducedSine<BitsV> (widen (x)));
}

inline FloatV exp2V (FloatV x) noexcept
{
    const DoubleV xd = atLeast (splat (kExp2Low), atMost (splat (kExp2High), widen (x)));
    return narrow (reducedExp2<BitsV> (xd));
}

inline DoubleV withoutSign (DoubleV v, BitsV& sign) noexcept
{
    const BitsV signBit = (BitsV) splat (-0.0);
    sign = (BitsV) v & signBit;
    return (DoubleV) ((BitsV) v & ~signBit);
}

inline DoubleV withSign (DoubleV v, BitsV sign) noexcept
{
    return (DoubleV) ((BitsV) v ^ sign);
}

inline FloatV arcsineV (FloatV x) noexcept
{
    BitsV sign;
    const DoubleV a = withoutSign (widen (x), sign);
    const IntV far = a > splat (0.5);
    const DoubleV w = sqrtV ((splat (1.0) - a) * splat (0.5));
    const DoubleV y = select (far, w, a);
    const DoubleV z = y * y;
    const DoubleV p = y * (z * arcsinePolynomial (z) + splat (1.0));
    const DoubleV r = select (far, splat (kHalfPi) - splat (2.0) * p, p);
    return narrow (withSign (r, sign));
}

inline FloatV hyperbolicTangentV (FloatV x) noexcept
{
    BitsV sign;
    DoubleV a = withoutSign (widen (x), sign);
    a = atMost (splat (20.0), a);
    const DoubleV u = a + a;

    const DoubleV series = u * expm1Polynomial (u);

    const DoubleV grown = reducedExp2<BitsV> (u * splat (kLog2E)) - splat (1.0);

    const DoubleV e = select (u <= splat (0.5), series, grown);
    const DoubleV r = e / (e + splat (2.0));
    return narrow (withSign (r, sign));
}

struct Triangle
{
    static FloatV apply (FloatV s) noexcept
    {
        const FloatV low = splatf (-1.0f);
        const FloatV high = splatf (1.0f);
        // s < -1 ? -1 : (1 < s ? 1 : s), as std::clamp; NaN passes.
        const FloatV upper =
            (FloatV) (((high < s) & (FloatBitsV) high) | (~(high < s) & (FloatBitsV) s));
        const FloatV clamped =
            (FloatV) (((s < low) & (FloatBitsV) low) | (~(s < low) & (FloatBitsV) upper));
        return arcsineV (clamped) * splatf (0.63661975f);
    }
};

struct SoftSquare
{
    static FloatV apply (FloatV s) noexcept { return hyperbolicTangentV (s * splatf (2.5f)); }
};

struct SineOfPhase
{
    static FloatV apply (FloatV phase) noexcept { return sineV (phase * splatf (6.2831855f)); }
};

struct Sine
{
    static FloatV apply (FloatV x) noexcept { return sineV (x); }
};

struct Exp2
{
    static FloatV apply (FloatV x) noexcept { return exp2V (x); }
};

// Whole groups of kLanes straight from memory; a last partial group through a padded copy.
template <typename Op>
inline void mapValues (const float* in, float* out, int count) noexcept
{
    int i = 0;

    // Two groups per step: their chains are independent and overlap.
    for (; i + 2 * kLanes <= count; i += 2 * kLanes)
    {
        const FloatV a = Op::apply (load (in + i));
        const FloatV b = Op::apply (load (in + i + kLanes));
        store (out + i, a);
        store (out + i + kLanes, b);
    }

    for (; i + kLanes <= count; i += kLanes)
        store (out + i, Op::apply (load (in + i)));

    if (i < count)
    {
        float padded[kLanes] {};
        const int rest = count - i;

        for (int j = 0; j < rest; ++j)
            padded[j] = in[i + j];

        store (padded, Op::apply (load (padded)));

        for (int j = 0; j < rest; ++j)
            out[i + j] = padded[j];
    }
}

void sineOfPhases (const float* phases, float* out, int count) noexcept
{
    mapValues<SineOfPhase> (phases, out, count);
}

void sines (const float* x, float* out, int count) noexcept
{
    mapValues<Sine> (x, out, count);
}

void exp2s (const float* x, float* out, int count) noexcept
{
    mapValues<Exp2> (x, out, count);
}

void triangles (const float* sines, float* out, int count) noexcept
{
    mapValues<Triangle> (sines, out, count);
}

void softSquares (const float* sines, float* out, int count) noexcept
{
    mapValues<SoftSquare> (sines, out, count);
}

// The modulation term of an unmodulated operator is +0, and phase + 0 is the phase itself (an
// accumulated phase is never -0), so it is left out.
void phaseFractions (const float* phases, const float* modulation, float* out, int count) noexcept
{
    int i = 0;

    if (modulation != nullptr)
    {
        for (; i + kLanes <= count; i += kLanes)
        {
            const FloatV x = load (phases + i) + load (modulation + i) / splatf (6.2831855f);
            store (out + i, x - floorF (x));
        }

        for (; i < count; ++i)
        {
            const float x = phases[i] + modulation[i] / 6.2831855f;
            out[i] = x - __builtin_floorf (x);
        }

        return;
    }

    for (; i + kLanes <= count; i += kLanes)
    {
        const FloatV x = load (phases + i);
        store (out + i, x - floorF (x));
    }

    for (; i < count; ++i)
        out[i] = phases[i] - __builtin_floorf (phases[i]);
}

//==============================================================================
// The voice's run-wide arithmetic: plain float products and sums, which the compiler spreads
// over the lanes of the build's instruction set (no fused operations: contraction is off). The
// arrays of one call never overlap, so no loop needs a check for it.
// The inputs are taken into locals first: read through the record, every store to the outputs
// might change them, and the loop would stay scalar.
void controlValues (const ControlInputs& in, float* __restrict exponent, float* __restrict gain,
                    int count) noexcept
{
    const float* __restrict pitchEnvelope = in.pitchEnvelope;
    const float* __restrict bend = in.bend;
    const float* __restrict wheel = in.wheel;
    const float* __restrict vibratoDepth = in.vibratoDepth;
    const float* __restrict lfo = in.lfo;
    const float pitchDepth = in.pitchDepth, vibratoRange = in.vibratoRange;
    const float lfoLevel = in.lfoLevel;

    for (int i = 0; i < count; ++i)
    {
        const float vibrato = vibratoRange * vibratoDepth[i] * lfo[i];
        exponent[i] = (pitchEnvelope[i] * pitchDepth + bend[i] + vibrato) / 12.0f;
        gain[i] = 1.0f - 0.5f * lfo[i] * lfoLevel * wheel[i];
    }
}

void scaleBy (float factor, float* __restrict x, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        x[i] = factor * x[i];
}

void multiplyInto (const float* __restrict factors, float* __restrict x, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        x[i] = factors[i] * x[i];
}

void addScaled (const float* __restrict x, float level, float* __restrict sum, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        sum[i] += x[i] * level;
}

void addModulation (const float* __restrict x, float level, float* __restrict sum,
                    int count) noexcept
{
    for (int i = 0; i < count; ++i)
        sum[i] += x[i] * level * 6.2831855f;
}

void voiceOutput (const float* __restrict gain, float velocityGain,
                  const float* __restrict carriers, float* __restrict out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        out[i] = gain[i] * (velocityGain * carriers[i]);
}

//==============================================================================
// Four LFO phases side by side: phase += step, less 1 where it reaches 1 (rare, so a branch),
// then the fraction of its float value, four samples at a time and transposed into the rows.
void lfoFractions (double* phases, const double* steps, float* const* rows, int count) noexcept
{
    Double4 phase = load4 (phases);
    const Double4 step = load4 (steps);

    const auto next = [&]() noexcept
    {
        phase = phase + step;
        const Int4 wraps = phase >= splat4 (1.0);

        if (anyLane (wraps))
            phase = select (wraps, phase - splat4 (1.0), phase);

        const Float4 position = narrow (phase);
        return position - floor4 (position);
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        const Float4 s0 = next(), s1 = next(), s2 = next(), s3 = next();
        storeTransposed (s0, s1, s2, s3, rows[0] + i, rows[1] + i, rows[2] + i, rows[3] + i);
    }

    for (; i < count; ++i)
    {
        const Float4 now = next();

        for (int v = 0; v < 4; ++v)
            rows[v][i] = now[v];
    }

    store4 (phases, phase);
}

//==============================================================================
// The operator phase accumulators. A vector holds the four operators of one voice, or of two
// voices side by side where the build has eight lanes; the same step serves both widths.

// One step of an ordinary voice: a wrapped phase lies in [1, 1.5), where its fraction is
// exactly phase - 1, negative exactly when the phase is below 1; choosing by that sign needs no
// branch and keeps a comparison off the chain.
template <typename V>
inline V ordinaryStep (V phase, V frequency, V rate, V reciprocal) noexcept
{
    const V t = phase + quotient (frequency, rate, reciprocal);
    const V less = t - 1.0;
    return bySign (less, t, less);
}

// One step of any other voice: the division, and the fraction where the phase reaches 1 (rare
// enough for a branch, which keeps it off the chain too).
inline Double4 generalStep (Double4 phase, Double4 frequency, Double4 rate) noexcept
{
    phase = phase + frequency / rate;
    const Int4 wraps = phase >= splat4 (1.0);

    if (anyLane (wraps))
        phase = select (wraps, phase - floor4 (phase), phase);

    return phase;
}

// The vectors of one width: 1 voice per vector in four lanes, 2 in eight.
template <int voicesPerVector>
struct PhaseLanes;

template <>
struct PhaseLanes<1>
{
    using Doubles = Double4;
    using Floats = Float4;

    static Doubles phases (const OperatorPhases* v) noexcept { return load4 (v[0].phases); }
    static Floats ratios (const OperatorPhases* v) noexcept { return load4 (v[0].ratio); }
    static Doubles rates (const OperatorPhases* v) noexcept { return splat4 (v[0].sampleRate); }
    static Doubles reciprocals (const OperatorPhases* v) noexcept
    {
        return splat4 (1.0 / v[0].sampleRate);
    }
    static Floats bases (const OperatorPhases* v, int i) noexcept
    {
        const float base = v[0].baseFrequency[i];
        return Floats { base, base, base, base };
    }
    static void keep (const OperatorPhases* v, Doubles phase) noexcept
    {
        store4 (v[0].phases, phase);
    }
};

#if VELMORA_LANES_EIGHT
template <>
struct PhaseLanes<2>
{
    using Doubles = Double8;
    using Floats = Float8;

    static Doubles phases (const OperatorPhases* v) noexcept
    {
        return join (load4 (v[0].phases), load4 (v[1].phases));
    }
    static Floats ratios (const OperatorPhases* v) noexcept
    {
        return join (load4 (v[0].ratio), load4 (v[1].ratio));
    }
    static Doubles rates (const OperatorPhases* v) noexcept
    {
        return join (splat4 (v[0].sampleRate), splat4 (v[1].sampleRate));
    }
    static Doubles reciprocals (const OperatorPhases* v) noexcept
    {
        return join (splat4 (1.0 / v[0].sampleRate), splat4 (1.0 / v[1].sampleRate));
    }
    static Floats bases (const OperatorPhases* v, int i) noexcept
    {
        const float a = v[0].baseFrequency[i], b = v[1].baseFrequency[i];
        return Floats { a, a, a, a, b, b, b, b };
    }
    static void keep (const OperatorPhases* v, Doubles phase) noexcept
    {
        store4 (v[0].phases, half (phase, 0));
        store4 (v[1].phases, half (phase, 1));
    }
};
#endif

// numVectors vectors of voicesPerVector voices each, their chains interleaved. Each sample's
// phases are staged as one vector per voice and written out to the rows four samples at a time,
// transposed.
template <bool ordinary, int voicesPerVector, int numVectors>
inline void accumulatePhases (const OperatorPhases* voices, int rowStride, int count) noexcept
{
    using Lanes = PhaseLanes<voicesPerVector>;
    using Doubles = typename Lanes::Doubles;
    using Floats = typename Lanes::Floats;
    Doubles phase[numVectors], rate[numVectors], reciprocal[numVectors];
    Floats ratios[numVectors];

    for (int p = 0; p < numVectors; ++p)
    {
        const OperatorPhases* v = voices + p * voicesPerVector;
        phase[p] = Lanes::phases (v);
        ratios[p] = Lanes::ratios (v);
        rate[p] = Lanes::rates (v);
        reciprocal[p] = Lanes::reciprocals (v);
    }

    const auto step = [&] (int p, int i) noexcept
    {
        const Doubles frequency =
            widen (Lanes::bases (voices + p * voicesPerVector, i) * ratios[p]);

        if constexpr (ordinary)
            phase[p] = ordinaryStep (phase[p], frequency, rate[p], reciprocal[p]);
        else
            phase[p] = generalStep (phase[p], frequency, rate[p]);

        return narrow (phase[p]);
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        Floats s0[numVectors], s1[numVectors], s2[numVectors], s3[numVectors];

        for (int p = 0; p < numVectors; ++p)
            s0[p] = step (p, i);
        for (int p = 0; p < numVectors; ++p)
            s1[p] = step (p, i + 1);
        for (int p = 0; p < numVectors; ++p)
            s2[p] = step (p, i + 2);
        for (int p = 0; p < numVectors; ++p)
            s3[p] = step (p, i + 3);

        for (int p = 0; p < numVectors; ++p)
            for (int h = 0; h < voicesPerVector; ++h)
            {
                float* const rows = voices[p * voicesPerVector + h].rows + i;
                storeTransposed (half (s0[p], h), half (s1[p], h), half (s2[p], h), half (s3[p], h),
                                 rows, rows + rowStride, rows + 2 * rowStride,
                                 rows + 3 * rowStride);
            }
    }

    for (; i < count; ++i)
        for (int p = 0; p < numVectors; ++p)
        {
            const Floats now = step (p, i);

            for (int h = 0; h < voicesPerVector; ++h)
            {
                const Float4 part = half (now, h);
                float* const rows = voices[p * voicesPerVector + h].rows + i;

                for (int j = 0; j < 4; ++j)
                    rows[j * rowStride] = part[j];
            }
        }

    for (int p = 0; p < numVectors; ++p)
        Lanes::keep (voices + p * voicesPerVector, phase[p]);
}

// An ordinary voice: phases in [0, 1), frequencies positive (or +0), finite and below half the
// rate, and a rate of ordinary size. Every increment is then below 1/2, so a wrapped phase lies
// in [1, 1.5); and on a build with FMA the quotient may come from the reciprocal. Anything else
// takes the division and the general wrap.
inline bool isOrdinary (const OperatorPhases& voice, int count) noexcept
{
    if (!(voice.sampleRate >= 1.0 && voice.sampleRate <= 1.0e9))
        return false;

    float highestRatio = 0.0f;

    for (int j = 0; j < 4; ++j)
    {
        if (!(voice.phases[j] >= 0.0 && voice.phases[j] < 1.0 && voice.ratio[j] >= 0.0f &&
              voice.ratio[j] <= 1.0e6f))
            return false;

        highestRatio = highestRatio < voice.ratio[j] ? voice.ratio[j] : highestRatio;
    }

    // The largest base frequency, and whether every one is at least 0 (a NaN is not), a vector
    // of them at a time.
    FloatV highest = splatf (0.0f);
    FloatBitsV positive = (FloatBitsV) splatf (0.0f) == 0;
    int i = 0;

    for (; i + kLanes <= count; i += kLanes)
    {
        const FloatV base = load (voice.baseFrequency + i);
        positive &= base >= 0.0f;
        highest = (FloatV) (((highest < base) & (FloatBitsV) base) |
                            (~(highest < base) & (FloatBitsV) highest));
    }

    bool allPositive = true;
    float highestBase = 0.0f;

    for (int lane = 0; lane < kLanes; ++lane)
    {
        allPositive = allPositive && positive[lane] != 0;
        highestBase = highestBase < highest[lane] ? highest[lane] : highestBase;
    }

    for (; i < count; ++i)
    {
        const float base = voice.baseFrequency[i];
        allPositive = allPositive && base >= 0.0f;
        highestBase = highestBase < base ? base : highestBase;
    }

    // The float product of the largest base and ratio bounds every frequency of the stretch.
    return allPositive && (double) (highestBase * highestRatio) < 0.5 * voice.sampleRate;
}

template <bool ordinary>
inline void accumulateFourLanes (const OperatorPhases* voices, int numVoices, int rowStride,
                                 int count) noexcept
{
    switch (numVoices)
    {
        case 1:
            return accumulatePhases<ordinary, 1, 1> (voices, rowStride, count);
        case 2:
            return accumulatePhases<ordinary, 1, 2> (voices, rowStride, count);
        case 3:
            return accumulatePhases<ordinary, 1, 3> (voices, rowStride, count);
        default:
            return accumulatePhases<ordinary, 1, 4> (voices, rowStride, count);
    }
}

void advancePhases (const OperatorPhases* voices, int numVoices, int rowStride, int count) noexcept
{
    bool ordinary = true;

    for (int v = 0; v < numVoices; ++v)
        ordinary = ordinary && isOrdinary (voices[v], count);

#if VELMORA_LANES_EIGHT
    if (ordinary && numVoices == 4)
        return accumulatePhases<true, 2, 2> (voices, rowStride, count);

    if (ordinary && numVoices == 2)
        return accumulatePhases<true, 2, 1> (voices, rowStride, count);
#endif

    return ordinary ? accumulateFourLanes<true> (voices, numVoices, rowStride, count)
                    : accumulateFourLanes<false> (voices, numVoices, rowStride, count);
}

//==============================================================================
// The table of this build's kernels.
constexpr Kernels tableOfKernels (KernelLevel level, const char* name) noexcept
{
    return { sineOfPhases,   sines,        exp2s,         triangles, softSquares,  advancePhases,
             phaseFractions, lfoFractions, controlValues, scaleBy,   multiplyInto, addScaled,
             addModulation,  voiceOutput,  level,         name };
}
