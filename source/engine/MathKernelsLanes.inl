// The lane layer of the block kernels: vectors of four values and of kLanes values, and the few
// operations on them the kernels need beyond GCC's vector arithmetic. Each operation has the
// forms of the instruction sets the including file may be built for (SSE4.1, AVX, AVX-512 on
// x86-64) and a portable form, which GCC lowers to the target's own vectors (NEON on ARM64).
// Every form gives the same bits: each is a correctly rounded IEEE operation, a conversion or a
// pure selection. The including file sets VELMORA_KERNEL_LANES (4, or 8 with AVX-512) and
// includes the intrinsics of its instruction set first.

// The helpers taking and returning 32- and 64-byte vectors are internal to one file and inlined,
// so the note that their calling convention differs between instruction sets is moot.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#if defined(__x86_64__) && defined(__SSE4_1__)
#define VELMORA_LANES_X86 1
#else
#define VELMORA_LANES_X86 0
#endif

constexpr int kLanes = VELMORA_KERNEL_LANES;
static_assert (kLanes == 4 || kLanes == 8, "four or eight lanes");

// kLanes floats and their doubles: the waveform and exponential kernels' vectors.
typedef float FloatV __attribute__ ((vector_size (4 * kLanes)));
typedef int FloatBitsV __attribute__ ((vector_size (4 * kLanes)));
typedef double DoubleV __attribute__ ((vector_size (8 * kLanes)));
typedef long long IntV __attribute__ ((vector_size (8 * kLanes)));
typedef unsigned long long BitsV __attribute__ ((vector_size (8 * kLanes)));

// Four lanes: one voice's four operators, or four voices' LFOs.
typedef float Float4 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));
typedef long long Int4 __attribute__ ((vector_size (32)));
typedef unsigned long long Bits4 __attribute__ ((vector_size (32)));

// Eight lanes: two voices' four operators.
typedef float Float8 __attribute__ ((vector_size (32)));
typedef double Double8 __attribute__ ((vector_size (64)));
typedef long long Int8 __attribute__ ((vector_size (64)));
typedef unsigned long long Bits8 __attribute__ ((vector_size (64)));

//==============================================================================
// Four lanes.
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

// chooser < 0 ? ifNegative : otherwise lane by lane, by the sign bit of chooser alone: with AVX
// one instruction that keeps a comparison off a dependency chain. For choosers that are never
// -0 or NaN this is the comparison.
inline Double4 bySign (Double4 chooser, Double4 ifNegative, Double4 otherwise) noexcept
{
#if defined(__AVX__)
    return (Double4) _mm256_blendv_pd ((__m256d) otherwise, (__m256d) ifNegative,
                                       (__m256d) chooser);
#else
    return select (chooser < splat4 (0.0), ifNegative, otherwise);
#endif
}

inline Float4 load4 (const float* p) noexcept
{
    Float4 v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

inline Double4 load4 (const double* p) noexcept
{
    Double4 v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

inline void store4 (double* p, Double4 v) noexcept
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
#elif VELMORA_LANES_X86
    __m128d low, high;
    __builtin_memcpy (&low, &v, sizeof low);
    __builtin_memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof low, sizeof high);
    low = _mm_floor_pd (low);
    high = _mm_floor_pd (high);
    Double4 r;
    __builtin_memcpy (&r, &low, sizeof low);
    __builtin_memcpy (reinterpret_cast<char*> (&r) + sizeof low, &high, sizeof high);
    return r;
#else
    return Double4 { __builtin_floor (v[0]), __builtin_floor (v[1]), __builtin_floor (v[2]),
                     __builtin_floor (v[3]) };
#endif
}

inline Float4 floor4 (Float4 v) noexcept
{
#if VELMORA_LANES_X86
    return (Float4) _mm_floor_ps ((__m128) v);
#else
    return Float4 { __builtin_floorf (v[0]), __builtin_floorf (v[1]), __builtin_floorf (v[2]),
                    __builtin_floorf (v[3]) };
#endif
}

// Four vectors of four lanes, one per sample, written out transposed: lane j of the four goes
// to the four floats at rows[j] + offset, for the first `used` lanes (the others are dropped).
template <int used>
inline void storeTransposed (Float4 s0, Float4 s1, Float4 s2, Float4 s3, float* const* rows,
                             int offset) noexcept
{
    static_assert (used >= 1 && used <= 4, "one to four rows");
#if VELMORA_LANES_X86
    __m128 a = (__m128) s0, b = (__m128) s1, c = (__m128) s2, d = (__m128) s3;
    _MM_TRANSPOSE4_PS (a, b, c, d);
    _mm_storeu_ps (rows[0] + offset, a);

    if constexpr (used > 1)
        _mm_storeu_ps (rows[1] + offset, b);
    if constexpr (used > 2)
        _mm_storeu_ps (rows[2] + offset, c);
    if constexpr (used > 3)
        _mm_storeu_ps (rows[3] + offset, d);
#else
    for (int j = 0; j < used; ++j)
    {
        const Float4 row { s0[j], s1[j], s2[j], s3[j] };
        __builtin_memcpy (rows[j] + offset, &row, sizeof row);
    }
#endif
}

inline void storeTransposed (Float4 s0, Float4 s1, Float4 s2, Float4 s3, float* row0, float* row1,
                             float* row2, float* row3) noexcept
{
    float* const rows[4] = { row0, row1, row2, row3 };
    storeTransposed<4> (s0, s1, s2, s3, rows, 0);
}

// Comparison masks of four floats (all ones or all zeros per lane).
typedef int FloatMask4 __attribute__ ((vector_size (16)));

// True when any lane of a comparison mask is set.
inline bool anyLane (FloatMask4 mask) noexcept
{
#if VELMORA_LANES_X86
    return _mm_movemask_ps ((__m128) mask) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

// a < b ? a : b, and b < a ? a : b, lane by lane: b where either is NaN, as x86's minimum and
// maximum instructions, which they are there.
inline Float4 lesser (Float4 a, Float4 b) noexcept
{
#if VELMORA_LANES_X86
    return (Float4) _mm_min_ps ((__m128) a, (__m128) b);
#else
    const FloatMask4 m = a < b;
    return (Float4) ((m & (FloatMask4) a) | (~m & (FloatMask4) b));
#endif
}

inline Float4 greater (Float4 a, Float4 b) noexcept
{
#if VELMORA_LANES_X86
    return (Float4) _mm_max_ps ((__m128) a, (__m128) b);
#else
    const FloatMask4 m = b < a;
    return (Float4) ((m & (FloatMask4) a) | (~m & (FloatMask4) b));
#endif
}

//==============================================================================
// frequency / rate, correctly rounded as the division gives it. With FMA it comes from the
// correctly rounded reciprocal y = 1 / rate: q0 = frequency × y is within two units in the last
// place; one correction step with the exact residual (a fused multiply-add) makes it faithful,
// and a second one rounds it correctly (Markstein's theorem: y within half a unit of 1 / rate,
// q within one unit of the quotient, residual exact). That holds for positive finite
// frequencies and a rate of normal size, where no step overflows or underflows; zero gives +0
// as the division does. These are the only fused operations of the kernels.
inline Double4 quotient (Double4 frequency, Double4 rate,
                         [[maybe_unused]] Double4 reciprocal) noexcept
{
#if defined(__x86_64__) && defined(__FMA__)
    const __m256d f = (__m256d) frequency, b = (__m256d) rate, y = (__m256d) reciprocal;
    const __m256d q0 = _mm256_mul_pd (f, y);
    const __m256d q1 = _mm256_fmadd_pd (_mm256_fnmadd_pd (q0, b, f), y, q0);
    return (Double4) _mm256_fmadd_pd (_mm256_fnmadd_pd (q1, b, f), y, q1);
#else
    return frequency / rate;
#endif
}

//==============================================================================
// Eight lanes, where the build has them in one register.
#if defined(__AVX512F__) && defined(__AVX512DQ__) && defined(__AVX512VL__)
#define VELMORA_LANES_EIGHT 1

inline Double8 select (Int8 mask, Double8 a, Double8 b) noexcept
{
    const Bits8 m = (Bits8) mask;
    return (Double8) (((Bits8) a & m) | ((Bits8) b & ~m));
}

inline Double8 bySign (Double8 chooser, Double8 ifNegative, Double8 otherwise) noexcept
{
    const __mmask8 negative = _mm512_movepi64_mask ((__m512i) chooser);
    return (Double8) _mm512_mask_blend_pd (negative, (__m512d) otherwise, (__m512d) ifNegative);
}

inline Double8 widen (Float8 x) noexcept
{
    return (Double8) _mm512_cvtps_pd ((__m256) x);
}

inline Float8 narrow (Double8 v) noexcept
{
    return (Float8) _mm512_cvtpd_ps ((__m512d) v);
}

inline Double8 quotient (Double8 frequency, Double8 rate, Double8 reciprocal) noexcept
{
    const __m512d f = (__m512d) frequency, b = (__m512d) rate, y = (__m512d) reciprocal;
    const __m512d q0 = _mm512_mul_pd (f, y);
    const __m512d q1 = _mm512_fmadd_pd (_mm512_fnmadd_pd (q0, b, f), y, q0);
    return (Double8) _mm512_fmadd_pd (_mm512_fnmadd_pd (q1, b, f), y, q1);
}

// Two four-lane halves as one vector, and back.
inline Double8 join (Double4 low, Double4 high) noexcept
{
    return (Double8) _mm512_insertf64x4 (_mm512_castpd256_pd512 ((__m256d) low), (__m256d) high, 1);
}

inline Float8 join (Float4 low, Float4 high) noexcept
{
    return (Float8) _mm256_insertf128_ps (_mm256_castps128_ps256 ((__m128) low), (__m128) high, 1);
}

inline Float4 half (Float8 v, int which) noexcept
{
    return which == 0 ? (Float4) _mm256_castps256_ps128 ((__m256) v)
                      : (Float4) _mm256_extractf128_ps ((__m256) v, 1);
}

inline Double4 half (Double8 v, int which) noexcept
{
    return which == 0 ? (Double4) _mm512_castpd512_pd256 ((__m512d) v)
                      : (Double4) _mm512_extractf64x4_pd ((__m512d) v, 1);
}
#else
#define VELMORA_LANES_EIGHT 0
#endif

static_assert (kLanes == 4 || VELMORA_LANES_EIGHT, "eight lanes come with AVX-512");

// Four lanes seen as one half of a pair: the forms the phase kernel needs for any width.
inline Float4 half (Float4 v, int) noexcept
{
    return v;
}

//==============================================================================
// kLanes lanes.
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

// bound < v ? bound : v, and v < bound ? bound : v, lane by lane (v, when v is NaN); on x86 in
// one instruction each, since the minimum and maximum instructions return their second
// operand when either is NaN.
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
#elif VELMORA_LANES_X86
    __m128d low, high;
    __builtin_memcpy (&low, &v, sizeof low);
    __builtin_memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof low, sizeof high);
    low = _mm_sqrt_pd (low);
    high = _mm_sqrt_pd (high);
    DoubleV r;
    __builtin_memcpy (&r, &low, sizeof low);
    __builtin_memcpy (reinterpret_cast<char*> (&r) + sizeof low, &high, sizeof high);
    return r;
#else
    return DoubleV { __builtin_sqrt (v[0]), __builtin_sqrt (v[1]), __builtin_sqrt (v[2]),
                     __builtin_sqrt (v[3]) };
#endif
}

// floor of every float lane.
inline FloatV floorF (FloatV v) noexcept
{
#if VELMORA_KERNEL_LANES == 8
    return (FloatV) _mm256_floor_ps ((__m256) v);
#else
    return floor4 (v);
#endif
}
