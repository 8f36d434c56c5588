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

// asin x = x (1 + z A(z)) with z = x^2 on |x| <= 1/2, A the Taylor series up to the x^41 term
// (the first omitted term is below 3e-15 of the result there).
constexpr double kAsin3 = 0.16666666666666666;
constexpr double kAsin5 = 0.075;
constexpr double kAsin7 = 0.044642857142857144;
constexpr double kAsin9 = 0.030381944444444444;
constexpr double kAsin11 = 0.022372159090909092;
constexpr double kAsin13 = 0.017352764423076924;
constexpr double kAsin15 = 0.01396484375;
constexpr double kAsin17 = 0.011551800896139705;
constexpr double kAsin19 = 0.009761609529194078;
constexpr double kAsin21 = 0.008390335809616815;
constexpr double kAsin23 = 0.0073125258735988454;
constexpr double kAsin25 = 0.006447210311889649;
constexpr double kAsin27 = 0.005740037670841924;
constexpr double kAsin29 = 0.005153309682319905;
constexpr double kAsin31 = 0.004660143486915096;
constexpr double kAsin33 = 0.004240907093679363;
constexpr double kAsin35 = 0.003880964558837669;
constexpr double kAsin37 = 0.0035692053938259347;
constexpr double kAsin39 = 0.003297059503473485;
constexpr double kAsin41 = 0.0030578216492580306;

// e^u - 1 = u R(u) on 0 <= u <= 1/2, R the Taylor series up to the u^15 term (the first omitted
// term is below 5e-17 of the result there).
constexpr double kExpm1_0 = 1.0;
constexpr double kExpm1_1 = 0.5;
constexpr double kExpm1_2 = 0.16666666666666666;
constexpr double kExpm1_3 = 0.041666666666666664;
constexpr double kExpm1_4 = 0.008333333333333333;
constexpr double kExpm1_5 = 0.001388888888888889;
constexpr double kExpm1_6 = 0.0001984126984126984;
constexpr double kExpm1_7 = 2.48015873015873e-05;
constexpr double kExpm1_8 = 2.7557319223985893e-06;
constexpr double kExpm1_9 = 2.755731922398589e-07;
constexpr double kExpm1_10 = 2.505210838544172e-08;
constexpr double kExpm1_11 = 2.08767569878681e-09;
constexpr double kExpm1_12 = 1.6059043836821613e-10;
constexpr double kExpm1_13 = 1.1470745597729725e-11;
constexpr double kExpm1_14 = 7.647163731819816e-13;
constexpr double kLog2E = 1.4426950408889634;
constexpr double kHalfPi = 1.5707963267948966;

} // namespace fm::math
