#include "fx/Biquad.h"

#include <algorithm>
#include <cmath>

void Biquad::updateCoefficients()
{
    const float rate = (float) sampleRate;
    const float fc = std::min (cutoff, kMaxCutoffFraction * rate);
    const float w0 = 6.2831855f * fc / rate;
    const float s = std::sin (w0);
    const float k = std::cos (w0);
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
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = y;
    }
}
