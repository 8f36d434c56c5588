// The range reductions of sine and exp2, with the polynomials around them, written once for the
// scalar forms (T = double, Bits = std::uint64_t) and the block kernels (T = a vector of doubles,
// Bits = the vector of unsigned 64-bit integers of the same width; a double operand is applied
// to every lane). Included after MathPolynomials.inl inside a namespace of the including file's
// own; nothing but these templates and one constant is defined here.

// The bits of kRoundMagic: t = kRoundMagic + k holds k in its low mantissa bits.
constexpr unsigned long long kRoundMagicBits = __builtin_bit_cast(unsigned long long, kRoundMagic);

// The value of type To with the bits of v: for a scalar through the bit cast, for a vector
// through GCC's vector cast, which keeps the bits too (the form the kernels use elsewhere).
// These helpers are always inlined: on the baseline build a vector of four doubles spans two
// registers, and GCC otherwise leaves the reductions out of line and passes their vectors
// through memory (the sine kernel measured a third slower).
template <typename To, typename From>
[[gnu::always_inline]] inline To sameBits (From v) noexcept
{
    if constexpr (sizeof (From) == 8)
        return __builtin_bit_cast(To, v);
    else
        return (To) v;
}

// sin x. x = kπ + r with k the nearest integer to x / π, so sin x = (-1)^k sin r; the parity of k,
// the low bit of t, becomes the sign.
template <typename Bits, typename T>
[[gnu::always_inline]] inline T reducedSine (T x) noexcept
{
    const T t = x * kInvPi + kRoundMagic;
    const T k = t - kRoundMagic;
    const T r = (x - k * kPiHigh) - k * kPiLow;
    const T r2 = r * r;

    const T p = sinePolynomial (r2);
    const T s = r * (r2 * p + 1.0); // keeps the sign of a zero

    return sameBits<T> (sameBits<Bits> (s) ^ (sameBits<Bits> (t) << 63));
}

// 2^x for x within [kExp2Low, kExp2High] (or NaN, which stays NaN). x = k + f with k the nearest
// integer, so 2^x = 2^f × 2^k, and 2^k is built from k's bits in t.
template <typename Bits, typename T>
[[gnu::always_inline]] inline T reducedExp2 (T x) noexcept
{
    const T t = x + kRoundMagic;
    const T k = t - kRoundMagic;
    const T f = x - k;

    const T p = exp2Polynomial (f);

    const Bits exponent = (sameBits<Bits> (t) - kRoundMagicBits + 1023u) << 52;
    return p * sameBits<T> (exponent);
}
