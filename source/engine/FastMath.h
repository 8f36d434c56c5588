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

    double p = kSin19;
    p = p * r2 + kSin17;
    p = p * r2 + kSin15;
    p = p * r2 + kSin13;
    p = p * r2 + kSin11;
    p = p * r2 + kSin9;
    p = p * r2 + kSin7;
    p = p * r2 + kSin5;
    p = p * r2 + kSin3;
    const double s = r + (r * r2) * p;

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

    double p = kExp13;
    p = p * f + kExp12;
    p = p * f + kExp11;
    p = p * f + kExp10;
    p = p * f + kExp9;
    p = p * f + kExp8;
    p = p * f + kExp7;
    p = p * f + kExp6;
    p = p * f + kExp5;
    p = p * f + kExp4;
    p = p * f + kExp3;
    p = p * f + kExp2;
    p = p * f + kExp1;
    p = p * f + 1.0;

    const std::uint64_t exponent = (bitsOf (t) - bitsOf (kRoundMagic) + 1023u) << 52;
    return (float) (p * fromBits (exponent));
}

} // namespace math
} // namespace fm
