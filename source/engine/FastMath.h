#pragma once

#include "engine/FastMathConstants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace fm
{

// Sine and base-2 exponential of a float, evaluated in double precision and rounded once to
// float, so every result lies within one unit in the last place of the true value and is
// nearly always the correctly rounded one. They give the same bits on every machine and with
// every C library. The block forms in MathKernels.h evaluate the same operations lane by lane
// and give identical results.
namespace math
{

namespace detail
{
#include "engine/MathPolynomials.inl"
#include "engine/MathReductions.inl"
} // namespace detail

inline std::uint64_t bitsOf (double value) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

inline double fromBits (std::uint64_t bits) noexcept
{
    double value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

inline std::uint32_t bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

inline float floatFromBits (std::uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

// The float's place in the order of all floats, -0 and +0 at the same place: neighbouring
// floats differ by 1, so the difference of two places is their distance in ulps.
inline std::int64_t orderedBits (float value) noexcept
{
    const auto bits = (std::int64_t) bitsOf (value);
    return (bits & 0x80000000) != 0 ? -(bits & 0x7fffffff) : bits;
}

// sin x (the reduction: MathReductions.inl).
inline float sine (float x) noexcept
{
    return (float) detail::reducedSine<std::uint64_t> ((double) x);
}

// 2^x, the argument first clamped to the range where 2^x is a finite, nonzero float. A NaN
// stays NaN.
inline float exp2 (float x) noexcept
{
    double xd = x;
    xd = kExp2High < xd ? kExp2High : xd;
    xd = xd < kExp2Low ? kExp2Low : xd;
    return (float) detail::reducedExp2<std::uint64_t> (xd);
}

constexpr std::uint64_t kSignBit = 0x8000000000000000u;

// asin x for x in [-1, 1] (NaN stays NaN). |x| <= 1/2 goes straight into the polynomial; above,
// asin a = π/2 - 2 asin (sqrt ((1 - a) / 2)), whose argument is at most 1/2 again. The sign
// is taken off first and put back last.
inline float arcsine (float x) noexcept
{
    const double xd = x;
    const std::uint64_t sign = bitsOf (xd) & kSignBit;
    const double a = fromBits (bitsOf (xd) & ~kSignBit);
    const bool far = a > 0.5;
    const double w = std::sqrt ((1.0 - a) * 0.5);
    const double y = far ? w : a;
    const double z = y * y;
    const double p = y * (z * detail::arcsinePolynomial (z) + 1.0);
    const double r = far ? kHalfPi - 2.0 * p : p;
    return (float) fromBits (bitsOf (r) ^ sign);
}

// tanh x = E / (E + 2) with E = e^(2|x|) - 1, the sign put back last. E comes from its polynomial
// for 2|x| <= 1/2 and from e^(2|x|) (through the exp2 above) beyond; from |x| = 20 on the
// result is 1 in double already.
inline float hyperbolicTangent (float x) noexcept
{
    const double xd = x;
    const std::uint64_t sign = bitsOf (xd) & kSignBit;
    double a = fromBits (bitsOf (xd) & ~kSignBit);
    a = 20.0 < a ? 20.0 : a;
    const double u = a + a;

    const double series = u * detail::expm1Polynomial (u);

    const double grown = detail::reducedExp2<std::uint64_t> (u * kLog2E) - 1.0;

    const double e = u <= 0.5 ? series : grown;
    const double r = e / (e + 2.0);
    return (float) fromBits (bitsOf (r) ^ sign);
}

} // namespace math
} // namespace fm
