// The vector bodies of the block kernels, written once with GCC vector types and compiled
// twice (MathKernelsBaseline.cpp, MathKernelsAvx2.cpp) inside a namespace of each file's own.
// Every lane performs exactly the operations of the scalar forms in FastMath.h. Only compiler
// built-ins and intrinsics are used here, so this code pulls in no inline functions shared
// with other files.

// The helpers taking and returning 32-byte vectors are internal to one file and inlined, so
// the baseline build's note that their calling convention differs from AVX code's is moot.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

typedef float Float4 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));
typedef long long Int4 __attribute__ ((vector_size (32)));
typedef unsigned long long Bits4 __attribute__ ((vector_size (32)));
typedef int FloatBits __attribute__ ((vector_size (16)));

#include "engine/MathPolynomials.inl"

constexpr int kLanes = 4;

inline Double4 splat (double v) noexcept
{
    return Double4 { v, v, v, v };
}

// mask ? a : b lane by lane, for a mask from a comparison (all ones or all zeros).
inline Double4 select (Int4 mask, Double4 a, Double4 b) noexcept
{
    const Bits4 m = (Bits4) mask;
    return (Double4) (((Bits4) a & m) | ((Bits4) b & ~m));
}

inline Float4 load (const float* p) noexcept
{
    Float4 v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

inline void store (float* p, Float4 v) noexcept
{
    __builtin_memcpy (p, &v, sizeof v);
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

inline Float4 sine4 (Float4 x) noexcept
{
    const Double4 xd = widen (x);
    const Double4 t = xd * splat (kInvPi) + splat (kRoundMagic);
    const Double4 k = t - splat (kRoundMagic);
    const Double4 r = (xd - k * splat (kPiHigh)) - k * splat (kPiLow);
    const Double4 r2 = r * r;

    const Double4 p = sinePolynomial (r2);
    const Double4 s = r * (r2 * p + 1.0);

    const Bits4 sign = (Bits4) t << 63;
    return narrow ((Double4) ((Bits4) s ^ sign));
}

inline Float4 exp24 (Float4 x) noexcept
{
    Double4 xd = widen (x);
    xd = select (splat (kExp2High) < xd, splat (kExp2High), xd);
    xd = select (xd < splat (kExp2Low), splat (kExp2Low), xd);
    const Double4 t = xd + splat (kRoundMagic);
    const Double4 k = t - splat (kRoundMagic);
    const Double4 f = xd - k;

    const Double4 p = exp2Polynomial (f);

    const Bits4 magicBits = (Bits4) splat (kRoundMagic);
    const Bits4 exponent = ((Bits4) t - magicBits + 1023u) << 52;
    return narrow (p * (Double4) exponent);
}

// The correctly rounded square root of every lane, as the scalar std::sqrt gives it.
inline Double4 sqrt4 (Double4 v) noexcept
{
#if defined(__AVX__)
    return (Double4) _mm256_sqrt_pd ((__m256d) v);
#else
    __m128d low, high;
    __builtin_memcpy (&low, &v, sizeof low);
    __builtin_memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof low, sizeof high);
    low = _mm_sqrt_pd (low);
    high = _mm_sqrt_pd (high);
    Double4 r;
    __builtin_memcpy (&r, &low, sizeof low);
    __builtin_memcpy (reinterpret_cast<char*> (&r) + sizeof low, &high, sizeof high);
    return r;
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

inline Double4 withoutSign (Double4 v, Bits4& sign) noexcept
{
    const Bits4 signBit = (Bits4) splat (-0.0);
    sign = (Bits4) v & signBit;
    return (Double4) ((Bits4) v & ~signBit);
}

inline Double4 withSign (Double4 v, Bits4 sign) noexcept
{
    return (Double4) ((Bits4) v ^ sign);
}

inline Float4 arcsine4 (Float4 x) noexcept
{
    Bits4 sign;
    const Double4 a = withoutSign (widen (x), sign);
    const Int4 far = a > splat (0.5);
    const Double4 w = sqrt4 ((splat (1.0) - a) * splat (0.5));
    const Double4 y = select (far, w, a);
    const Double4 z = y * y;
    const Double4 p = y * (z * arcsinePolynomial (z) + splat (1.0));
    const Double4 r = select (far, splat (kHalfPi) - splat (2.0) * p, p);
    return narrow (withSign (r, sign));
}

inline Float4 hyperbolicTangent4 (Float4 x) noexcept
{
    Bits4 sign;
    Double4 a = withoutSign (widen (x), sign);
    a = select (splat (20.0) < a, splat (20.0), a);
    const Double4 u = a + a;

    const Double4 series = u * expm1Polynomial (u);

    const Double4 t = u * splat (kLog2E);
    const Double4 rounded = t + splat (kRoundMagic);
    const Double4 k = rounded - splat (kRoundMagic);
    const Bits4 magicBits = (Bits4) splat (kRoundMagic);
    const Double4 scale = (Double4) (((Bits4) rounded - magicBits + 1023u) << 52);
    const Double4 grown = exp2Polynomial (t - k) * scale - splat (1.0);

    const Double4 e = select (u <= splat (0.5), series, grown);
    const Double4 r = e / (e + splat (2.0));
    return narrow (withSign (r, sign));
}

struct Triangle
{
    static Float4 apply (Float4 s) noexcept
    {
        const Float4 low = { -1.0f, -1.0f, -1.0f, -1.0f };
        const Float4 high = { 1.0f, 1.0f, 1.0f, 1.0f };
        // s < -1 ? -1 : (1 < s ? 1 : s), as std::clamp; NaN passes.
        const Float4 upper =
            (Float4) (((high < s) & (FloatBits) high) | (~(high < s) & (FloatBits) s));
        const Float4 clamped =
            (Float4) (((s < low) & (FloatBits) low) | (~(s < low) & (FloatBits) upper));
        return arcsine4 (clamped) * Float4 { 0.63661975f, 0.63661975f, 0.63661975f, 0.63661975f };
    }
};

struct SoftSquare
{
    static Float4 apply (Float4 s) noexcept
    {
        return hyperbolicTangent4 (s * Float4 { 2.5f, 2.5f, 2.5f, 2.5f });
    }
};

struct SineOfPhase
{
    static Float4 apply (Float4 phase) noexcept
    {
        return sine4 (phase * Float4 { 6.2831855f, 6.2831855f, 6.2831855f, 6.2831855f });
    }
};

struct Sine
{
    static Float4 apply (Float4 x) noexcept { return sine4 (x); }
};

struct Exp2
{
    static Float4 apply (Float4 x) noexcept { return exp24 (x); }
};

// Whole groups of four straight from memory; a last partial group through a padded copy.
template <typename Op>
inline void run (const float* in, float* out, int count) noexcept
{
    int i = 0;

    // Two groups per step: their chains are independent and overlap.
    for (; i + 2 * kLanes <= count; i += 2 * kLanes)
    {
        const Float4 a = Op::apply (load (in + i));
        const Float4 b = Op::apply (load (in + i + kLanes));
        store (out + i, a);
        store (out + i + kLanes, b);
    }

    for (; i + kLanes <= count; i += kLanes)
        store (out + i, Op::apply (load (in + i)));

    if (i < count)
    {
        float padded[kLanes] = { 0.0f, 0.0f, 0.0f, 0.0f };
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
        ratios[r] = load (runs[r].ratio);
        rate[r] = splat (runs[r].sampleRate);
        reciprocal[r] = splat (1.0 / runs[r].sampleRate);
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

        const Int4 wraps = phase[r] >= splat (1.0);

        // In an ordinary run a wrapped phase lies in [1, 1.5), where its fraction is exactly
        // phase - 1: no branch to mispredict. Otherwise the wrap is rare enough for a branch,
        // which keeps it off the chain from one sample's phase to the next.
        if constexpr (ordinary)
            phase[r] = select (wraps, phase[r] - splat (1.0), phase[r]);
        else if (anyLane (wraps))
            phase[r] = select (wraps, phase[r] - floor4 (phase[r]), phase[r]);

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

    float highestBase = 0.0f;
    bool positive = true;

    for (int i = 0; i < count; ++i)
    {
        const float base = run.baseFrequency[i];
        positive = positive && base >= 0.0f;
        highestBase = highestBase < base ? base : highestBase;
    }

    // The float product of the largest base and ratio bounds every frequency of the run.
    return positive && (double) (highestBase * highestRatio) < 0.5 * run.sampleRate;
}

void advancePhases (const PhaseRun* runs, int numRuns, int rowStride, int count) noexcept
{
    const bool ordinary =
        ordinaryRun (runs[0], count) && (numRuns < 2 || ordinaryRun (runs[1], count));

    if (numRuns >= 2 && ordinary)
        accumulatePhases<true, 2> (runs, rowStride, count);
    else if (numRuns >= 2)
        accumulatePhases<false, 2> (runs, rowStride, count);
    else if (ordinary)
        accumulatePhases<true, 1> (runs, rowStride, count);
    else
        accumulatePhases<false, 1> (runs, rowStride, count);
}
