// The polynomials of sine and exp2, written once for the scalar form (T = double) and the
// block kernels (T = a vector of doubles; a double operand is applied to every lane). Estrin's
// scheme keeps the chains of dependent operations short. Included inside a namespace of the
// including file's own; nothing but these templates is defined here.

// P (z) = kSin3 + kSin5 z + ... + kSin19 z^8 with z = r^2, so sin r = r (1 + r^2 P (r^2)).
template <typename T>
inline T sinePolynomial (T z) noexcept
{
    const T z2 = z * z;
    const T z4 = z2 * z2;
    const T z8 = z4 * z4;
    const T a0 = z * kSin5 + kSin3;
    const T a1 = z * kSin9 + kSin7;
    const T a2 = z * kSin13 + kSin11;
    const T a3 = z * kSin17 + kSin15;
    const T b0 = z2 * a1 + a0;
    const T b1 = z2 * a3 + a2;
    return (z4 * b1 + b0) + z8 * kSin19;
}

// Q (f) = 1 + kExp1 f + ... + kExp13 f^13, so 2^f = Q (f) on |f| <= 1/2.
template <typename T>
inline T exp2Polynomial (T f) noexcept
{
    const T f2 = f * f;
    const T f4 = f2 * f2;
    const T f8 = f4 * f4;
    const T a0 = f * kExp1 + 1.0;
    const T a1 = f * kExp3 + kExp2;
    const T a2 = f * kExp5 + kExp4;
    const T a3 = f * kExp7 + kExp6;
    const T a4 = f * kExp9 + kExp8;
    const T a5 = f * kExp11 + kExp10;
    const T a6 = f * kExp13 + kExp12;
    const T b0 = f2 * a1 + a0;
    const T b1 = f2 * a3 + a2;
    const T b2 = f2 * a5 + a4;
    const T c0 = f4 * b1 + b0;
    const T c1 = f4 * a6 + b2;
    return f8 * c1 + c0;
}
