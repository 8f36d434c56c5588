/*
 * Computes the transform in two passes over the caller's array: a bit-reversal reorder, then
 * butterfly stages that double in length. The constructor fills both tables and perform only reads
 * them, so one object can serve many frames.
 */
#include "timbre/Fft.h"

#include <cmath>
#include <utility>

namespace timbre
{
Fft::Fft (int order)
    : n (1 << order)
    , twiddles ((size_t) (n / 2))
    , reversed ((size_t) n)
{
    const double pi = 3.14159265358979323846;

    for (int k = 0; k < n / 2; ++k)
    {
        const double angle = -2.0 * pi * (double) k / (double) n;
        twiddles[(size_t) k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }

    for (int i = 0; i < n; ++i)
    {
        int r = 0;

        // Mirrors the low order bits of i: with order 3, i = 1 (001) gives r = 4 (100).
        for (int bit = 0; bit < order; ++bit)
            r |= ((i >> bit) & 1) << (order - 1 - bit);

        reversed[(size_t) i] = r;
    }
}

void Fft::perform (std::complex<float>* data) const
{
    // The caller's array must hold n values. Swapping only when i is the smaller index handles
    // each pair once; a second swap would undo the first.
    for (int i = 0; i < n; ++i)
        if (i < reversed[(size_t) i])
            std::swap (data[i], data[reversed[(size_t) i]]);

    // Butterflies of growing length; a length-`len` stage uses every
    // (n / len)-th twiddle factor of the full table.
    for (int len = 2; len <= n; len <<= 1)
    {
        const int half = len / 2;
        const int stride = n / len;

        for (int start = 0; start < n; start += len)
        {
            for (int k = 0; k < half; ++k)
            {
                const auto u = data[start + k];
                const auto v = data[start + k + half] * twiddles[(size_t) (k * stride)];
                data[start + k] = u + v;
                data[start + k + half] = u - v;
            }
        }
    }
}

std::vector<float> hannWindow (int length)
{
    const double pi = 3.14159265358979323846;
    std::vector<float> w ((size_t) length);

    // Dividing by length, not length - 1, makes it periodic: length 4 gives 0, 0.5, 1, 0.5.
    for (int i = 0; i < length; ++i)
        w[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) length));

    return w;
}
} // namespace timbre
