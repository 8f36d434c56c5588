#include "fx/Delay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fx
{

void Delay::prepare (double newSampleRate)
{
    const double rateHz = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    sampleRate = rateHz;
    // 1.2 s holds the longest delay (1 s) with headroom; 8 guard samples on top.
    bufferSize = int (std::ceil (1.2 * rateHz)) + 8;
    bufferL.assign (std::size_t (bufferSize), 0.0f);
    bufferR.assign (std::size_t (bufferSize), 0.0f);
    writeIndex = 0;
}

void Delay::reset()
{
    std::fill (bufferL.begin(), bufferL.end(), 0.0f);
    std::fill (bufferR.begin(), bufferR.end(), 0.0f);
    writeIndex = 0;
    timeSamples = 0.0f;
    feedback = feedbackTarget;
    mix = mixTarget;
}

void Delay::process (float* left, float* right, int numFrames)
{
    // Before prepare there is no line: the audio passes through dry, the state unchanged.
    if (bufferSize <= 0)
        return;

    // The per-frame steps with every field held in a local for the whole run.
    const int size = bufferSize;
    float* const dataL = bufferL.data();
    float* const dataR = bufferR.data();
    const float targetTime = timeTarget, targetFeedback = feedbackTarget, targetMix = mixTarget;
    float time = timeSamples, smoothFeedback = feedback, smoothMix = mix;
    int write = writeIndex;

    for (int n = 0; n < numFrames; ++n)
    {
        time = time + (targetTime - time) * 0.0005f;
        const float position = wrapPosition (float (write) - time, size);
        const float wetL = readLinear (dataL, size, position);
        const float wetR = readLinear (dataR, size, position);
        smoothFeedback = smoothFeedback + (targetFeedback - smoothFeedback) * 0.001f;
        smoothMix = smoothMix + (targetMix - smoothMix) * 0.001f;
        const float inL = left[n];
        const float inR = right[n];
        dataL[write] = inL + smoothFeedback * wetL;
        dataR[write] = inR + smoothFeedback * wetR;
        left[n] = inL * (1.0f - smoothMix) + wetL * smoothMix;
        right[n] = inR * (1.0f - smoothMix) + wetR * smoothMix;
        write = write + 1 == size ? 0 : write + 1;
    }

    timeSamples = time;
    feedback = smoothFeedback;
    mix = smoothMix;
    writeIndex = write;
}

} // namespace fx
