#pragma once

#include "engine/FastMathConstants.h"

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

// sin x. x = kπ + r with k the nearest integer to x / π, so sin x = (-1)^k sin r.
inline float sine (float x) noexcept
{
    const double xd = x;
    const double t = xd * kInvPi + kRoundMagic;
    const double k = t - kRoundMagic;
    const double r = (xd - k * kPiHigh) - k * kPiLow;
    const double r2 = r * r;

    const double p = detail::sinePolynomial (r2);
    const double s = r * (r2 * p + 1.0); // keeps the sign of a zero

    // The parity of k, the low bit of t, becomes the sign.
    return (float) fromBits (bitsOf (s) ^ (bitsOf (t) << 63));
}

// 2^x. x = k + f with k the nearest integer, so 2^x = 2^f × 2^k. A NaN stays NaN.
inline float exp2 (float x) noexcept
{
    double xd = x;
    xd = kExp2High < xd ? kExp2High : xd;
    xd = xd < kExp2Low ? kExp2Low : xd;
    const double t = xd + kRoundMagic;
    const double k = t - kRoundMagic;
    const double f = xd - k;

    const double p = detail::exp2Polynomial (f);

    const std::uint64_t exponent = (bitsOf (t) - bitsOf (kRoundMagic) + 1023u) << 52;
    return (float) (p * fromBits (exponent));
}

} // namespace math
} // namespace fm
