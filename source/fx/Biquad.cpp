/*
 * Runs a second-order filter over blocks of samples, carrying the last two inputs and outputs from
 * one call to the next. A new cutoff, resonance or sample rate reaches process only through
 * updateCoefficients, which leaves that history alone.
 */
#include "fx/Biquad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

void Biquad::updateCoefficients()
{
    const float rate = (float) sampleRate;
    const float fc = std::min (cutoff, kMaxCutoffFraction * rate);
    const float w0 = 6.2831855f * fc / rate;
    const float s = std::sin (w0);
    const float k = std::cos (w0);
    // Resonance must be above 0, since it divides here.
    const float alpha = s / (2.0f * resonance);
    const float a0 = 1.0f + alpha;

    float nb0, nb1, nb2;

    if (type == lowpass)
    {
        nb0 = (1.0f - k) / 2.0f;
        nb1 = 1.0f - k;
        nb2 = nb0;
    }
    else
    {
        nb0 = (1.0f + k) / 2.0f;
        nb1 = -(1.0f + k);
        nb2 = nb0;
    }

    // Dividing by a0 spares process a division per sample. Low-pass gain at 0 Hz is 1: b0 + b1 +
    // b2 and 1 + a1 + a2 both equal 2(1 - k) / a0.
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = (-2.0f * k) / a0;
    a2 = (1.0f - alpha) / a0;
}

void Biquad::resetState()
{
    x1 = x2 = y1 = y2 = 0.0f;
}

void Biquad::process (float* samples, int numSamples)
{
    if (type == off)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older slot moves first, or x2 would receive the current input.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = y;
    }
}

bool Biquad::passesSilenceUnchanged() const noexcept
{
    if (type == off)
        return true;

    // Compared as bits because -0 equals +0 as a float.
    const float state[] = { x1, x2, y1, y2 };
    std::uint32_t bits[4];
    std::memcpy (bits, state, sizeof bits);

    // y = b0·0 + b1·0 + b2·0 - a1·0 - a2·0 starts from b0·(+0) = +0, and adding or
    // subtracting zeros of either sign to +0 keeps +0.
    return (bits[0] | bits[1] | bits[2] | bits[3]) == 0 && b0 >= 0.0f && std::isfinite (b0) &&
           std::isfinite (b1) && std::isfinite (b2) && std::isfinite (a1) && std::isfinite (a2);
}
