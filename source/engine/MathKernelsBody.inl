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

inline Float4 sine4 (Float4 x) noexcept
{
    const Double4 xd = __builtin_convertvector (x, Double4);
    const Double4 t = xd * splat (kInvPi) + splat (kRoundMagic);
    const Double4 k = t - splat (kRoundMagic);
    const Double4 r = (xd - k * splat (kPiHigh)) - k * splat (kPiLow);
    const Double4 r2 = r * r;

    const Double4 p = sinePolynomial (r2);
    const Double4 s = r * (r2 * p + 1.0);

    const Bits4 sign = (Bits4) t << 63;
    return __builtin_convertvector ((Double4) ((Bits4) s ^ sign), Float4);
}

inline Float4 exp24 (Float4 x) noexcept
{
    Double4 xd = __builtin_convertvector (x, Double4);
    xd = select (splat (kExp2High) < xd, splat (kExp2High), xd);
    xd = select (xd < splat (kExp2Low), splat (kExp2Low), xd);
    const Double4 t = xd + splat (kRoundMagic);
    const Double4 k = t - splat (kRoundMagic);
    const Double4 f = xd - k;

    const Double4 p = exp2Polynomial (f);

    const Bits4 magicBits = (Bits4) splat (kRoundMagic);
    const Bits4 exponent = ((Bits4) t - magicBits + 1023u) << 52;
    return __builtin_convertvector (p * (Double4) exponent, Float4);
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
    const Double4 a = withoutSign (__builtin_convertvector (x, Double4), sign);
    const Int4 far = a > splat (0.5);
    const Double4 w = sqrt4 ((splat (1.0) - a) * splat (0.5));
    const Double4 y = select (far, w, a);
    const Double4 z = y * y;
    const Double4 p = y * (z * arcsinePolynomial (z) + splat (1.0));
    const Double4 r = select (far, splat (kHalfPi) - splat (2.0) * p, p);
    return __builtin_convertvector (withSign (r, sign), Float4);
}

inline Float4 hyperbolicTangent4 (Float4 x) noexcept
{
    Bits4 sign;
    Double4 a = withoutSign (__builtin_convertvector (x, Double4), sign);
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
    return __builtin_convertvector (withSign (r, sign), Float4);
}

struct Triangle
{
    static Float4 apply (Float4 s) noexcept
    {
        const Float4 low = { -1.0f, -1.0f, -1.0f, -1.0f };
        const Float4 high = { 1.0f, 1.0f, 1.0f, 1.0f };
        // s < -1 ? -1 : (1 < s ? 1 : s), as std::clamp; NaN passes.
        const Float4 upper = (Float4) (((high < s) & (FloatBits) high) | (~(high < s) & (FloatBits) s));
        const Float4 clamped = (Float4) (((s < low) & (FloatBits) low) | (~(s < low) & (FloatBits) upper));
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

// The four operator phase accumulators side by side, one lane each.
void advancePhases (double* phases, const float* baseFrequency, const float* ratio,
                    double sampleRate, float* phaseRows, int rowStride, int count) noexcept
{
    Double4 phase;
    __builtin_memcpy (&phase, phases, sizeof phase);
    const Float4 ratios = load (ratio);
    const Double4 rate = splat (sampleRate);

    for (int i = 0; i < count; ++i)
    {
        const float base = baseFrequency[i];
        const Float4 frequency = Float4 { base, base, base, base } * ratios;
        phase = phase + __builtin_convertvector (frequency, Double4) / rate;
        const Int4 wraps = phase >= splat (1.0);

        // Rare, so a branch keeps the wrap off the chain from one sample's phase to the next.
        if (anyLane (wraps))
            phase = select (wraps, phase - floor4 (phase), phase);

        const Float4 narrow = __builtin_convertvector (phase, Float4);
        phaseRows[i] = narrow[0];
        phaseRows[rowStride + i] = narrow[1];
        phaseRows[2 * rowStride + i] = narrow[2];
        phaseRows[3 * rowStride + i] = narrow[3];
    }

    __builtin_memcpy (phases, &phase, sizeof phase);
}
