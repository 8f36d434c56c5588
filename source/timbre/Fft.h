#pragma once

#include <complex>
#include <vector>

namespace timbre
{
// An in-place radix-2 complex FFT of a fixed power-of-two size (forward
// transform, no scaling), with its twiddle factors and bit-reversal order
// computed once.
class Fft
{
public:
    explicit Fft (int order);

    int size() const { return n; }
    void perform (std::complex<float>* data) const;

private:
    int n;
    std::vector<std::complex<float>> twiddles;
    std::vector<int> reversed;
};

// Hann window of the given length (periodic form, for overlapping frames).
std::vector<float> hannWindow (int length);
} // namespace timbre
