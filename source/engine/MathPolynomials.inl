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

// A (z) = kAsin3 + kAsin5 z + ... + kAsin41 z^19, so asin x = x (1 + z A (z)) with z = x^2.
template <typename T>
inline T arcsinePolynomial (T z) noexcept
{
    const T z2 = z * z;
    const T z4 = z2 * z2;
    const T z8 = z4 * z4;
    const T z16 = z8 * z8;
    const T a0 = z * kAsin5 + kAsin3;
    const T a1 = z * kAsin9 + kAsin7;
    const T a2 = z * kAsin13 + kAsin11;
    const T a3 = z * kAsin17 + kAsin15;
    const T a4 = z * kAsin21 + kAsin19;
    const T a5 = z * kAsin25 + kAsin23;
    const T a6 = z * kAsin29 + kAsin27;
    const T a7 = z * kAsin33 + kAsin31;
    const T a8 = z * kAsin37 + kAsin35;
    const T a9 = z * kAsin41 + kAsin39;
    const T b0 = z2 * a1 + a0;
    const T b1 = z2 * a3 + a2;
    const T b2 = z2 * a5 + a4;
    const T b3 = z2 * a7 + a6;
    const T b4 = z2 * a9 + a8;
    const T c0 = z4 * b1 + b0;
    const T c1 = z4 * b3 + b2;
    const T d0 = z8 * c1 + c0;
    return z16 * b4 + d0;
}

// R (u) = kExpm1_0 + kExpm1_1 u + ... + kExpm1_14 u^14, so e^u - 1 = u R (u).
template <typename T>
inline T expm1Polynomial (T u) noexcept
{
    const T u2 = u * u;
    const T u4 = u2 * u2;
    const T u8 = u4 * u4;
    const T a0 = u * kExpm1_1 + kExpm1_0;
    const T a1 = u * kExpm1_3 + kExpm1_2;
    const T a2 = u * kExpm1_5 + kExpm1_4;
    const T a3 = u * kExpm1_7 + kExpm1_6;
    const T a4 = u * kExpm1_9 + kExpm1_8;
    const T a5 = u * kExpm1_11 + kExpm1_10;
    const T a6 = u * kExpm1_13 + kExpm1_12;
    const T b0 = u2 * a1 + a0;
    const T b1 = u2 * a3 + a2;
    const T b2 = u2 * a5 + a4;
    const T b3 = u2 * kExpm1_14 + a6;
    const T c0 = u4 * b1 + b0;
    const T c1 = u4 * b3 + b2;
    return u8 * c1 + c0;
}
