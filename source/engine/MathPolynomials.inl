// The polynomials of sine, exp2, asin and e^u - 1, written once for the scalar forms (T = double)
// and the block kernels (T = a vector of doubles; a double operand is applied to every lane).
// Estrin's scheme keeps the chains of dependent operations short. Included inside a namespace of
// the including file's own; nothing but these templates is defined here. Their coefficients are
// minimax fits (FastMathConstants.h, tools/mathcheck/derive-polynomials.py, which evaluates
// each polynomial in this same order to check it).

// P (z) = kSin3 + kSin5 z + ... + kSin13 z^5 with z = r^2, so sin r = r (1 + r^2 P (r^2)).
template <typename T>
inline T sinePolynomial (T z) noexcept
{
    const T z2 = z * z;
    const T z4 = z2 * z2;
    const T a0 = z * kSin5 + kSin3;
    const T a1 = z * kSin9 + kSin7;
    const T a2 = z * kSin13 + kSin11;
    const T b0 = z2 * a1 + a0;
    return z4 * a2 + b0;
}

// Q (f) = 1 + kExp1 f + ... + kExp10 f^10, so 2^f = Q (f) on |f| <= 1/2, and Q (0) = 1 exactly.
template <typename T>
inline T exp2Polynomial (T f) noexcept
{
    const T f2 = f * f;
    const T f4 = f2 * f2;
    const T a0 = f * kExp1 + 1.0;
    const T a1 = f * kExp3 + kExp2;
    const T a2 = f * kExp5 + kExp4;
    const T a3 = f * kExp7 + kExp6;
    const T a4 = f * kExp9 + kExp8;
    const T b0 = f2 * a1 + a0;
    const T b1 = f2 * a3 + a2;
    const T b2 = f2 * kExp10 + a4;
    const T c1 = f4 * b2 + b1;
    return f4 * c1 + b0;
}

// A (z) = kAsin3 + kAsin5 z + ... + kAsin17 z^7, so asin y = y (1 + z A (z)) with z = y^2.
template <typename T>
inline T arcsinePolynomial (T z) noexcept
{
    const T z2 = z * z;
    const T z4 = z2 * z2;
    const T a0 = z * kAsin5 + kAsin3;
    const T a1 = z * kAsin9 + kAsin7;
    const T a2 = z * kAsin13 + kAsin11;
    const T a3 = z * kAsin17 + kAsin15;
    const T b0 = z2 * a1 + a0;
    const T b1 = z2 * a3 + a2;
    return z4 * b1 + b0;
}

// R (u) = kExpm1_0 + kExpm1_1 u + ... + kExpm1_7 u^7, so e^u - 1 = u R (u) on 0 <= u <= 1/2.
template <typename T>
inline T expm1Polynomial (T u) noexcept
{
    const T u2 = u * u;
    const T u4 = u2 * u2;
    const T a0 = u * kExpm1_1 + kExpm1_0;
    const T a1 = u * kExpm1_3 + kExpm1_2;
    const T a2 = u * kExpm1_5 + kExpm1_4;
    const T a3 = u * kExpm1_7 + kExpm1_6;
    const T b0 = u2 * a1 + a0;
    const T b1 = u2 * a3 + a2;
    return u4 * b1 + b0;
}
