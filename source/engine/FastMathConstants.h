#pragma once

// The constants of the sine, exp2, asin and tanh of FastMath.h, shared with their block forms.
// Nothing but constants lives here (see MathKernelsAvx2.cpp).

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

// The polynomials' coefficients are minimax fits for the relative error of the function's final
// value, derived by the Remez exchange in 60-digit arithmetic and rounded to double
// (tools/mathcheck/derive-polynomials.py prints them). Each has the fewest terms that keep the
// share of float results that are not correctly rounded well below its bound, also among the
// inputs the engine mostly gives (|x| >= 0.01; the tiny ones are nearly always rounded right).
// Rounding the coefficients to double and evaluating in double add under 3e-16 to each error.

// sin r = r (1 + r^2 P(r^2)) on |r| <= π/2 (plus 2^-30 relative, the reduction's slack for any
// |x| < 2^20): a minimax fit of sin r, degree 13 in r (P of degree 5), max relative error
// 6.8e-14. (MathPolynomials.inl)
constexpr double kSin3 = -0.16666666666504606;
constexpr double kSin5 = 0.008333333321087325;
constexpr double kSin7 = -0.00019841266729727286;
constexpr double kSin9 = 2.7556953112148984e-06;
constexpr double kSin11 = -2.5030196899947247e-08;
constexpr double kSin13 = 1.5409528026527859e-10;

// 2^f = 1 + kExp1 f + ... + kExp10 f^10 on |f| <= 1/2: a minimax fit of 2^f with the constant
// term held at 1 (so 2^k is exact for every integer k), degree 10, max relative error 3.0e-16
// (5.6e-16 evaluated in double). Degree 9 reaches only 7.7e-14 (the constant held at 1 costs
// the odd degrees much): about 1e-6 of the results for |x| >= 1 would not be correctly rounded,
// and FastMathTest's sparse sweeps of the far exponents allow none.
constexpr double kExp1 = 0.6931471805599516;
constexpr double kExp2 = 0.24022650695910472;
constexpr double kExp3 = 0.05550410866434658;
constexpr double kExp4 = 0.009618129107380713;
constexpr double kExp5 = 0.0013333558246480786;
constexpr double kExp6 = 0.00015403530800819508;
constexpr double kExp7 = 1.5252647747663386e-05;
constexpr double kExp8 = 1.321523563418538e-06;
constexpr double kExp9 = 1.0210506464321642e-07;
constexpr double kExp10 = 7.111758783797276e-09;

// Beyond ±160 the float result is 0 or infinity anyway; clamping keeps 2^k a normal double.
constexpr double kExp2Low = -160.0;
constexpr double kExp2High = 160.0;

// asin y = y (1 + z A(z)) with z = y^2 on 0 <= y <= 1/2: a minimax fit of asin y, degree 17 in y
// (A of degree 7), max relative error 1.2e-12. The error is weighted by what arcsine's reduction
// of inputs above 1/2 makes of it (π/2 - 2 asin y grows it up to twofold), so the result's
// relative error stays within 1.2e-12 on both sides of 1/2.
constexpr double kAsin3 = 0.16666666619002812;
constexpr double kAsin5 = 0.07500005890107582;
constexpr double kAsin7 = 0.044640377049477035;
constexpr double kAsin9 = 0.030432176442261896;
constexpr double kAsin11 = 0.02181448372843575;
constexpr double kAsin13 = 0.020899793213728205;
constexpr double kAsin15 = 0.0013330535815284721;
constexpr double kAsin17 = 0.03357593012939138;

// e^u - 1 = u R(u) on 0 <= u <= 1/2: a minimax fit of e^u - 1, degree 8 in u (R of degree 7),
// max relative error 3.6e-13.
constexpr double kExpm1_0 = 0.9999999999996383;
constexpr double kExpm1_1 = 0.5000000000948144;
constexpr double kExpm1_2 = 0.16666666261647828;
constexpr double kExpm1_3 = 0.04166673221418411;
constexpr double kExpm1_4 = 0.008332815127715339;
constexpr double kExpm1_5 = 0.0013910999029061186;
constexpr double kExpm1_6 = 0.0001932363042177025;
constexpr double kExpm1_7 = 3.098075488247734e-05;
constexpr double kLog2E = 1.4426950408889634;
constexpr double kHalfPi = 1.5707963267948966;

} // namespace fm::math
