// The vector bodies of the block kernels, written once with GCC vector types and compiled
// once per instruction set (MathKernelsBaseline.cpp, MathKernelsAvx2.cpp,
// MathKernelsAvx512.cpp) inside a namespace of each file's own. The including file sets
// VELMORA_KERNEL_LANES, the number of values the waveform and exponential kernels take at once
// (4, or 8 with AVX-512). Every lane performs exactly the operations of the scalar forms in
// FastMath.h. Only compiler built-ins and intrinsics are used here, so this code pulls in no
// inline functions shared with other files.

// The helpers taking and returning 32- and 64-byte vectors are internal to one file and inlined,
// so the note that their calling convention differs between instruction sets is moot.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

constexpr int kLanes = VELMORA_KERNEL_LANES;
static_assert (kLanes == 4 || kLanes == 8, "four or eight lanes");

// The waveform and exponential kernels' vectors: kLanes floats and their doubles.
typedef float FloatV __attribute__ ((vector_size (4 * kLanes)));
typedef int FloatBitsV __attribute__ ((vector_size (4 * kLanes)));
typedef double DoubleV __attribute__ ((vector_size (8 * kLanes)));
typedef long long IntV __attribute__ ((vector_size (8 * kLanes)));
typedef unsigned long long BitsV __attribute__ ((vector_size (8 * kLanes)));

// The phase kernel's vectors: one voice's four operators.
typedef float Float4 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));
typedef long long Int4 __attribute__ ((vector_size (32)));
typedef unsigned long long Bits4 __attribute__ ((vector_size (32)));

#include "engine/MathPolynomials.inl"

//==============================================================================
// Helpers of four lanes: one voice's operators in the phase kernel, and the lanes of the
// baseline and AVX2 builds' other kernels.
inline Double4 splat4 (double v) noexcept
{
    return Double4 { v, v, v, v };
}

// mask ? a : b lane by lane, for a mask from a comparison (all ones or all zeros).
inline Double4 select (Int4 mask, Double4 a, Double4 b) noexcept
{
#if defined(__AVX__)
    return (Double4) _mm256_blendv_pd ((__m256d) b, (__m256d) a, (__m256d) mask);
#else
    const Bits4 m = (Bits4) mask;
    return (Double4) (((Bits4) a & m) | ((Bits4) b & ~m));
#endif
}

inline Float4 load4 (const float* p) noexcept
{
    Float4 v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

// Float to double and back, lane by lane. With AVX, GCC splits __builtin_convertvector between
// these widths into halves through memory, so there the conversions are spelled with intrinsics.
inline Double4 widen (Float4 x) noexcept
{
#if defined(__AVX__)
    return (Double4) _mm256_cvtps_pd ((__m128) x);
#else
    return __builtin_convertvector(x, Double4);
#endif
}

inline Float4 narrow (Double4 v) noexcept
{
#if defined(__AVX__)
    return (Float4) _mm256_cvtpd_ps ((__m256d) v);
#else
    return __builtin_convertvector(v, Float4);
#endif
}

// True when any lane of a comparison mask is set.
inline bool anyLane (Int4 mask) noexcept
{
#if defined(__AVX__)
    return _mm256_movemask_pd ((__m256d) mask) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

// floor of every lane.
inline Double4 floor4 (Double4 v) noexcept
{
#if defined(__AVX__)
    return (Double4) _mm256_floor_pd ((__m256d) v);
#else
    __m128d low, high;
    __builtin_memcpy (&low, &v, sizeof low);
    __builtin_memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof low, sizeof high);
    low = _mm_floor_pd (low);
    high = _mm_floor_pd (high);
    Double4 r;
    __builtin_memcpy (&r, &low, sizeof low);
    __builtin_memcpy (reinterpret_cast<char*> (&r) + sizeof low, &high, sizeof high);
    return r;
#endif
}

#if VELMORA_KERNEL_LANES == 8
// The eight-lane forms of the helpers above.
inline DoubleV select (IntV mask, DoubleV a, DoubleV b) noexcept
{
    const BitsV m = (BitsV) mask;
    return (DoubleV) (((BitsV) a & m) | ((BitsV) b & ~m));
}

inline DoubleV widen (FloatV x) noexcept
{
    return (DoubleV) _mm512_cvtps_pd ((__m256) x);
}

inline FloatV narrow (DoubleV v) noexcept
{
    return (FloatV) _mm512_cvtpd_ps ((__m512d) v);
}
#endif

// Every lane v.
inline DoubleV splat (double v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return DoubleV { v, v, v, v, v, v, v, v };
#else
    return DoubleV { v, v, v, v };
#endif
}

inline FloatV splatf (float v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return FloatV { v, v, v, v, v, v, v, v };
#else
    return FloatV { v, v, v, v };
#endif
}

// bound < v ? bound : v, and v < bound ? bound : v, lane by lane, in one instruction each:
// the minimum and maximum instructions return their second operand, v, when v is NaN.
inline DoubleV atMost (DoubleV bound, DoubleV v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return (DoubleV) _mm512_min_pd ((__m512d) bound, (__m512d) v);
#elif defined(__AVX__)
    return (DoubleV) _mm256_min_pd ((__m256d) bound, (__m256d) v);
#else
    return select (bound < v, bound, v);
#endif
}

inline DoubleV atLeast (DoubleV bound, DoubleV v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return (DoubleV) _mm512_max_pd ((__m512d) bound, (__m512d) v);
#elif defined(__AVX__)
    return (DoubleV) _mm256_max_pd ((__m256d) bound, (__m256d) v);
#else
    return select (v < bound, bound, v);
#endif
}

inline FloatV load (const float* p) noexcept
{
    FloatV v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

inline void store (float* p, FloatV v) noexcept
{
    __builtin_memcpy (p, &v, sizeof v);
}

// The correctly rounded square root of every lane, as the scalar std::sqrt gives it.
inline DoubleV sqrtV (DoubleV v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return (DoubleV) _mm512_sqrt_pd ((__m512d) v);
#elif defined(__AVX__)
    return (DoubleV) _mm256_sqrt_pd ((__m256d) v);
#else
    __m128d low, high;
    __builtin_memcpy (&low, &v, sizeof low);
    __builtin_memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof low, sizeof high);
    low = _mm_sqrt_pd (low);
    high = _mm_sqrt_pd (high);
    DoubleV r;
    __builtin_memcpy (&r, &low, sizeof low);
    __builtin_memcpy (reinterpret_cast<char*> (&r) + sizeof low, &high, sizeof high);
    return r;
#endif
}

// floor of every float lane.
inline FloatV floorF (FloatV v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return (FloatV) _mm256_floor_ps ((__m256) v);
#else
    return (FloatV) _mm_floor_ps ((__m128) v);
#endif
}

//==============================================================================
inline FloatV sineV (FloatV x) noexcept
{
    const DoubleV xd = widen (x);
    const DoubleV t = xd * splat (kInvPi) + splat (kRoundMagic);
    const DoubleV k = t - splat (kRoundMagic);
    const DoubleV r = (xd - k * splat (kPiHigh)) - k * splat (kPiLow);
    const DoubleV r2 = r * r;

    const DoubleV p = sinePolynomial (r2);
    const DoubleV s = r * (r2 * p + 1.0);

    const BitsV sign = (BitsV) t << 63;
    return narrow ((DoubleV) ((BitsV) s ^ sign));
}

inline FloatV exp2V (FloatV x) noexcept
{
    DoubleV xd = widen (x);
    xd = atLeast (splat (kExp2Low), atMost (splat (kExp2High), xd));
    const DoubleV t = xd + splat (kRoundMagic);
    const DoubleV k = t - splat (kRoundMagic);
    const DoubleV f = xd - k;

    const DoubleV p = exp2Polynomial (f);

    const BitsV magicBits = (BitsV) splat (kRoundMagic);
    const BitsV exponent = ((BitsV) t - magicBits + 1023u) << 52;
    return narrow (p * (DoubleV) exponent);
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

    const DoubleV t = u * splat (kLog2E);
    const DoubleV rounded = t + splat (kRoundMagic);
    const DoubleV k = rounded - splat (kRoundMagic);
    const BitsV magicBits = (BitsV) splat (kRoundMagic);
    const DoubleV scale = (DoubleV) (((BitsV) rounded - magicBits + 1023u) << 52);
    const DoubleV grown = exp2Polynomial (t - k) * scale - splat (1.0);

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
inline void run (const float* in, float* out, int count) noexcept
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
    run<SineOfPhase> (phases, out, count);
}

void sines (const float* x, float* out, int count) noexcept
{
    run<Sine> (x, out, count);
}

void exp2s (const float* x, float* out, int count) noexcept
{
    run<Exp2> (x, out, count);
}

void triangles (const float* sines, float* out, int count) noexcept
{
    run<Triangle> (sines, out, count);
}

void softSquares (const float* sines, float* out, int count) noexcept
{
    run<SoftSquare> (sines, out, count);
}

// The modulation term of an unmodulated operator is +0, and phase + 0 is the phase itself (an
// accumulated phase is never -0), so it is left out.
void positions (const float* phases, const float* modulation, float* out, int count) noexcept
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
#if defined(__FMA__)
// frequency / rate correctly rounded, as the division gives it, from the correctly rounded
// reciprocal y = 1 / rate: q0 = frequency × y is within two units in the last place; one
// correction step with the exact residual (a fused multiply-add) makes it faithful, and a second
// one rounds it correctly (Markstein's theorem: y within half a unit of 1 / rate, q within one
// unit of the quotient, residual exact). For positive finite frequencies and a rate of normal
// size, where no step overflows or underflows; zero gives +0 as the division does.
inline Double4 quotient (Double4 frequency, Double4 rate, Double4 reciprocal) noexcept
{
    const __m256d f = (__m256d) frequency, b = (__m256d) rate, y = (__m256d) reciprocal;
    const __m256d q0 = _mm256_mul_pd (f, y);
    const __m256d q1 = _mm256_fmadd_pd (_mm256_fnmadd_pd (q0, b, f), y, q0);
    return (Double4) _mm256_fmadd_pd (_mm256_fnmadd_pd (q1, b, f), y, q1);
}
#endif

// The four operator phase accumulators of each run side by side, one lane each, the runs'
// chains interleaved. Each sample's four phases are staged as one vector and written out to the
// rows four samples at a time, transposed.
template <bool ordinary, int numRuns>
inline void accumulatePhases (const PhaseRun* runs, int rowStride, int count) noexcept
{
    Double4 phase[numRuns], rate[numRuns];
    [[maybe_unused]] Double4 reciprocal[numRuns];
    Float4 ratios[numRuns];

    for (int r = 0; r < numRuns; ++r)
    {
        __builtin_memcpy (&phase[r], runs[r].phases, sizeof phase[r]);
        ratios[r] = load4 (runs[r].ratio);
        rate[r] = splat4 (runs[r].sampleRate);
        reciprocal[r] = splat4 (1.0 / runs[r].sampleRate);
    }

    const auto step = [&] (int r, int i) noexcept
    {
        const float base = runs[r].baseFrequency[i];
        const Double4 frequency = widen (Float4 { base, base, base, base } * ratios[r]);
#if defined(__FMA__)
        if constexpr (ordinary)
            phase[r] = phase[r] + quotient (frequency, rate[r], reciprocal[r]);
        else
#endif
            phase[r] = phase[r] + frequency / rate[r];

        // In an ordinary run a wrapped phase lies in [1, 1.5), where its fraction is exactly
        // phase - 1: no branch to mispredict. With AVX the choice goes by the sign of phase - 1,
        // negative exactly when the phase is below 1, which keeps a comparison off the chain.
        // Otherwise the wrap is rare enough for a branch, which keeps it off the chain too.
        if constexpr (ordinary)
        {
            const Double4 less = phase[r] - splat4 (1.0);
#if defined(__AVX__)
            phase[r] =
                (Double4) _mm256_blendv_pd ((__m256d) less, (__m256d) phase[r], (__m256d) less);
#else
            phase[r] = select (phase[r] >= splat4 (1.0), less, phase[r]);
#endif
        }
        else
        {
            const Int4 wraps = phase[r] >= splat4 (1.0);

            if (anyLane (wraps))
                phase[r] = select (wraps, phase[r] - floor4 (phase[r]), phase[r]);
        }

        return (__m128) narrow (phase[r]);
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        __m128 a[numRuns], b[numRuns], c[numRuns], d[numRuns];

        for (int r = 0; r < numRuns; ++r)
            a[r] = step (r, i);
        for (int r = 0; r < numRuns; ++r)
            b[r] = step (r, i + 1);
        for (int r = 0; r < numRuns; ++r)
            c[r] = step (r, i + 2);
        for (int r = 0; r < numRuns; ++r)
            d[r] = step (r, i + 3);

        for (int r = 0; r < numRuns; ++r)
        {
            _MM_TRANSPOSE4_PS (a[r], b[r], c[r], d[r]);
            float* const rows = runs[r].rows;
            _mm_storeu_ps (rows + i, a[r]);
            _mm_storeu_ps (rows + rowStride + i, b[r]);
            _mm_storeu_ps (rows + 2 * rowStride + i, c[r]);
            _mm_storeu_ps (rows + 3 * rowStride + i, d[r]);
        }
    }

    for (; i < count; ++i)
        for (int r = 0; r < numRuns; ++r)
        {
            const Float4 now = (Float4) step (r, i);
            float* const rows = runs[r].rows;

            for (int j = 0; j < 4; ++j)
                rows[j * rowStride + i] = now[j];
        }

    for (int r = 0; r < numRuns; ++r)
        __builtin_memcpy (runs[r].phases, &phase[r], sizeof phase[r]);
}

// An ordinary run: phases in [0, 1), frequencies positive (or +0), finite and below half the
// rate, and a rate of ordinary size. Every increment is then below 1/2, so a wrapped phase lies
// in [1, 1.5); and on the FMA build the quotient may come from the reciprocal. Anything else
// takes the division and the general wrap.
inline bool ordinaryRun (const PhaseRun& run, int count) noexcept
{
    if (!(run.sampleRate >= 1.0 && run.sampleRate <= 1.0e9))
        return false;

    float highestRatio = 0.0f;

    for (int j = 0; j < 4; ++j)
    {
        if (!(run.phases[j] >= 0.0 && run.phases[j] < 1.0 && run.ratio[j] >= 0.0f &&
              run.ratio[j] <= 1.0e6f))
            return false;

        highestRatio = highestRatio < run.ratio[j] ? run.ratio[j] : highestRatio;
    }

    // The largest base frequency, and whether every one is at least 0 (a NaN is not), a vector
    // of them at a time.
    FloatV highest = splatf (0.0f);
    FloatBitsV positive = (FloatBitsV) splatf (0.0f) == 0;
    int i = 0;

    for (; i + kLanes <= count; i += kLanes)
    {
        const FloatV base = load (run.baseFrequency + i);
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
        const float base = run.baseFrequency[i];
        allPositive = allPositive && base >= 0.0f;
        highestBase = highestBase < base ? base : highestBase;
    }

    const bool positiveRun = allPositive;

    // The float product of the largest base and ratio bounds every frequency of the run.
    return positiveRun && (double) (highestBase * highestRatio) < 0.5 * run.sampleRate;
}

#if VELMORA_KERNEL_LANES == 8
// Pairs of ordinary runs in registers of eight lanes (the first run's operators, then the
// second's): each lane does exactly what accumulatePhases<true, ...> does in its own, with half
// the instructions; several pairs interleave their chains.
template <int pairs>
inline void accumulatePhasePairs (const PhaseRun* runs, int rowStride, int count) noexcept
{
    __m512d phase[pairs], rate[pairs], reciprocal[pairs];
    __m256 ratios[pairs];
    const __m512d one = _mm512_set1_pd (1.0);

    for (int p = 0; p < pairs; ++p)
    {
        const PhaseRun& a = runs[2 * p];
        const PhaseRun& b = runs[2 * p + 1];
        phase[p] = _mm512_insertf64x4 (_mm512_castpd256_pd512 (_mm256_loadu_pd (a.phases)),
                                       _mm256_loadu_pd (b.phases), 1);
        ratios[p] = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (a.ratio)),
                                          _mm_loadu_ps (b.ratio), 1);
        rate[p] =
            _mm512_insertf64x4 (_mm512_set1_pd (a.sampleRate), _mm256_set1_pd (b.sampleRate), 1);
        reciprocal[p] = _mm512_insertf64x4 (_mm512_set1_pd (1.0 / a.sampleRate),
                                            _mm256_set1_pd (1.0 / b.sampleRate), 1);
    }

    const auto step = [&] (int p, int i) noexcept
    {
        const __m256 base = _mm256_insertf128_ps (
            _mm256_castps128_ps256 (_mm_set1_ps (runs[2 * p].baseFrequency[i])),
            _mm_set1_ps (runs[2 * p + 1].baseFrequency[i]), 1);
        const __m512d f = _mm512_cvtps_pd (_mm256_mul_ps (base, ratios[p]));
        const __m512d q0 = _mm512_mul_pd (f, reciprocal[p]);
        const __m512d q1 = _mm512_fmadd_pd (_mm512_fnmadd_pd (q0, rate[p], f), reciprocal[p], q0);
        const __m512d q = _mm512_fmadd_pd (_mm512_fnmadd_pd (q1, rate[p], f), reciprocal[p], q1);

        // t - 1 is negative exactly when t is below 1; where it is not, it is the wrapped
        // phase, exact in [1, 1.5). Choosing by its sign keeps a comparison off the chain.
        const __m512d t = _mm512_add_pd (phase[p], q);
        const __m512d u = _mm512_sub_pd (t, one);
        const __mmask8 below = _mm512_movepi64_mask (_mm512_castpd_si512 (u));
        phase[p] = _mm512_mask_blend_pd (below, u, t);
        return _mm512_cvtpd_ps (phase[p]);
    };

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        __m256 s0[pairs], s1[pairs], s2[pairs], s3[pairs];

        for (int p = 0; p < pairs; ++p)
            s0[p] = step (p, i);
        for (int p = 0; p < pairs; ++p)
            s1[p] = step (p, i + 1);
        for (int p = 0; p < pairs; ++p)
            s2[p] = step (p, i + 2);
        for (int p = 0; p < pairs; ++p)
            s3[p] = step (p, i + 3);

        for (int p = 0; p < pairs; ++p)
            for (int half = 0; half < 2; ++half)
            {
                const auto part = [half] (__m256 v) noexcept
                { return half == 0 ? _mm256_castps256_ps128 (v) : _mm256_extractf128_ps (v, 1); };

                __m128 r0 = part (s0[p]), r1 = part (s1[p]), r2 = part (s2[p]), r3 = part (s3[p]);
                _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
                float* const rows = runs[2 * p + half].rows;
                _mm_storeu_ps (rows + i, r0);
                _mm_storeu_ps (rows + rowStride + i, r1);
                _mm_storeu_ps (rows + 2 * rowStride + i, r2);
                _mm_storeu_ps (rows + 3 * rowStride + i, r3);
            }
    }

    for (; i < count; ++i)
        for (int p = 0; p < pairs; ++p)
        {
            alignas (32) float now[8];
            _mm256_store_ps (now, step (p, i));

            for (int j = 0; j < 4; ++j)
            {
                runs[2 * p].rows[j * rowStride + i] = now[j];
                runs[2 * p + 1].rows[j * rowStride + i] = now[4 + j];
            }
        }

    for (int p = 0; p < pairs; ++p)
    {
        _mm256_storeu_pd (runs[2 * p].phases, _mm512_castpd512_pd256 (phase[p]));
        _mm256_storeu_pd (runs[2 * p + 1].phases, _mm512_extractf64x4_pd (phase[p], 1));
    }
}
#endif

void advancePhases (const PhaseRun* runs, int numRuns, int rowStride, int count) noexcept
{
    bool ordinary = true;

    for (int r = 0; r < numRuns; ++r)
        ordinary = ordinary && ordinaryRun (runs[r], count);

#if VELMORA_KERNEL_LANES == 8
    if (ordinary && numRuns == 4)
        return accumulatePhasePairs<2> (runs, rowStride, count);

    if (ordinary && numRuns == 2)
        return accumulatePhasePairs<1> (runs, rowStride, count);
#endif

    switch (numRuns)
    {
        case 1:
            return ordinary ? accumulatePhases<true, 1> (runs, rowStride, count)
                            : accumulatePhases<false, 1> (runs, rowStride, count);
        case 2:
            return ordinary ? accumulatePhases<true, 2> (runs, rowStride, count)
                            : accumulatePhases<false, 2> (runs, rowStride, count);
        case 3:
            return ordinary ? accumulatePhases<true, 3> (runs, rowStride, count)
                            : accumulatePhases<false, 3> (runs, rowStride, count);
        default:
            return ordinary ? accumulatePhases<true, 4> (runs, rowStride, count)
                            : accumulatePhases<false, 4> (runs, rowStride, count);
    }
}
