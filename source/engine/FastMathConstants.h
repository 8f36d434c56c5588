#pragma once

// The constants of the sine and exp2 of FastMath.h, shared with their block forms. Nothing but
// constants lives here (see MathKernelsAvx2.cpp).

namespace fm::math
{

// Adding and subtracting 1.5 × 2^52 rounds a double of magnitude below 2^51 to the nearest
// integer; the sum's low mantissa bits then hold that integer.
constexpr double kRoundMagic = 6755399441055744.0;

// π split in two: the high part has 33 significant bits, so k × kPiHigh is exact for
// |k| < 2^20 and x - k × kPiHigh is exact for the engine's arguments.
constexpr double kPiHigh = 3.14159265346825122833e+00;
constexpr double kPiLow = 1.21542010130123852029e-10;
constexpr double kInvPi = 3.18309886183790691216e-01;

// sin r = r (1 + r^2 P(r^2)) on |r| <= π/2, P the Taylor series up to the r^19 term: the first
// omitted term is below 2.6e-16 there, far below half a float ulp. (MathPolynomials.inl)
constexpr double kSin3 = -1.0 / 6.0;
constexpr double kSin5 = 1.0 / 120.0;
constexpr double kSin7 = -1.0 / 5040.0;
constexpr double kSin9 = 1.0 / 362880.0;
constexpr double kSin11 = -1.0 / 39916800.0;
constexpr double kSin13 = 1.0 / 6227020800.0;
constexpr double kSin15 = -1.0 / 1307674368000.0;
constexpr double kSin17 = 1.0 / 355687428096000.0;
constexpr double kSin19 = -1.0 / 121645100408832000.0;

// 2^f = Σ (f ln 2)^n / n! on |f| <= 1/2, up to n = 13: the first omitted term is below 1e-17.
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kExp1 = kLn2;
constexpr double kExp2 = kExp1 * kLn2 / 2.0;
constexpr double kExp3 = kExp2 * kLn2 / 3.0;
constexpr double kExp4 = kExp3 * kLn2 / 4.0;
constexpr double kExp5 = kExp4 * kLn2 / 5.0;
constexpr double kExp6 = kExp5 * kLn2 / 6.0;
constexpr double kExp7 = kExp6 * kLn2 / 7.0;
constexpr double kExp8 = kExp7 * kLn2 / 8.0;
constexpr double kExp9 = kExp8 * kLn2 / 9.0;
constexpr double kExp10 = kExp9 * kLn2 / 10.0;
constexpr double kExp11 = kExp10 * kLn2 / 11.0;
constexpr double kExp12 = kExp11 * kLn2 / 12.0;
constexpr double kExp13 = kExp12 * kLn2 / 13.0;

// Beyond ±160 the float result is 0 or infinity anyway; clamping keeps 2^k a normal double.
constexpr double kExp2Low = -160.0;
constexpr double kExp2High = 160.0;

} // namespace fm::math
