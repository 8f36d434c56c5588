#include "fx/Chorus.h"

#include "engine/MathKernels.h"
#include "fx/FractionalRead.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fx
{

void Chorus::prepare (double newSampleRate)
{
    const double rateHz = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    sampleRate = rateHz;
    // 50 ms covers the longest read (15 ms) with room to spare; 8 guard samples on top.
    bufferSize = int (std::ceil (0.05 * rateHz)) + 8;
    bufferL.assign (std::size_t (bufferSize), 0.0f);
    bufferR.assign (std::size_t (bufferSize), 0.0f);
    writeIndex = 0;
}

void Chorus::reset()
{
    std::fill (bufferL.begin(), bufferL.end(), 0.0f);
    std::fill (bufferR.begin(), bufferR.end(), 0.0f);
    writeIndex = 0;
    phase = 0.0;
    rate = rateTarget;
    depth = depthTarget;
    mix = mixTarget;
}

void Chorus::process (float* left, float* right, int numFrames)
{
    // Before prepare there is no delay line to read: the audio passes through dry and the
    // state stays as it is (a read position could never be folded into an empty line).
    if (bufferSize <= 0)
        return;

    // The glides, the phase and the sines need none of the audio, so each chunk runs them
    // for all its frames first: the sines then follow one another without any buffer work
    // waiting on them. The buffer work follows frame by frame, as in the per-frame process.
    constexpr int kChunk = 64;
    float lfoL[kChunk], lfoR[kChunk], depths[kChunk], mixes[kChunk];

    const double rateHz = sampleRate;
    const float rateF = float (sampleRate);
    const int size = bufferSize;
    float* const dataL = bufferL.data();
    float* const dataR = bufferR.data();
    const float targetRate = rateTarget, targetDepth = depthTarget, targetMix = mixTarget;
    float smoothRate = rate, smoothDepth = depth, smoothMix = mix;
    double lfoPhase = phase;
    int write = writeIndex;

    for (int start = 0; start < numFrames; start += kChunk)
    {
        const int count = std::min (kChunk, numFrames - start);
        for (int n = 0; n < count; ++n)
        {
            smoothRate = smoothRate + (targetRate - smoothRate) * 0.001f;
            smoothDepth = smoothDepth + (targetDepth - smoothDepth) * 0.001f;
            smoothMix = smoothMix + (targetMix - smoothMix) * 0.001f;
            lfoPhase += smoothRate / rateHz;
            if (lfoPhase >= 1.0)
                lfoPhase -= 1.0;
            const float angle = float (lfoPhase) * 6.2831855f;
            lfoL[n] = angle;
            lfoR[n] = angle + 1.5707964f; // a quarter cycle ahead
            depths[n] = smoothDepth;
            mixes[n] = smoothMix;
        }

        // The angles become the two LFOs, four at a time.
        const auto& kernels = fm::math::kernels();
        kernels.sines (lfoL, lfoL, count);
        kernels.sines (lfoR, lfoR, count);

        float* const outL = left + start;
        float* const outR = right + start;
        for (int n = 0; n < count; ++n)
        {
            const float swing = depths[n] * 0.005f;
            const float delayL = (lfoL[n] * swing + 0.01f) * rateF;
            const float delayR = (lfoR[n] * swing + 0.01f) * rateF;
            const float wetL =
                readLinear (dataL, size, wrapPosition (float (write) - delayL, size));
            const float wetR =
                readLinear (dataR, size, wrapPosition (float (write) - delayR, size));
            const float inL = outL[n];
            const float inR = outR[n];
            dataL[write] = inL;
            dataR[write] = inR;
            const float wetMix = mixes[n];
            outL[n] = inL * (1.0f - wetMix) + wetL * wetMix;
            outR[n] = inR * (1.0f - wetMix) + wetR * wetMix;
            write = write + 1 == size ? 0 : write + 1;
        }
    }

    rate = smoothRate;
    depth = smoothDepth;
    mix = smoothMix;
    phase = lfoPhase;
    writeIndex = write;
}

} // namespace fx
