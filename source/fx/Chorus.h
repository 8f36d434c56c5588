#pragma once

#include "engine/FastMath.h"
#include "fx/FractionalRead.h"

#include <vector>

namespace fx
{

// Stereo chorus: each channel reads its own delay line at a delay that an LFO swings
// around 10 ms, the right LFO a quarter cycle ahead of the left. No feedback.
struct Chorus
{
    double sampleRate = 44100.0;
    int bufferSize = 0;
    int writeIndex = 0; // shared by both channels
    std::vector<float> bufferL, bufferR;
    double phase = 0.0;                     // LFO phase in cycles, [0, 1)
    float rate = 0.0f, rateTarget = 0.0f;   // Hz
    float depth = 0.0f, depthTarget = 0.0f; // 0..1
    float mix = 0.0f, mixTarget = 0.0f;     // 0..1

    // Sizes and zeroes both buffers for the rate (44100 when it is 0 or below).
    void prepare (double newSampleRate);
    // Clears the history and the LFO phase; the smoothed values jump to their targets.
    void reset();
    void process (float& left, float& right);
    // The same for a run of frames, in place: bit for bit what process(left[n], right[n])
    // gives frame after frame, only faster.
    void process (float* left, float* right, int numFrames);
};

// Defined here so that the bus inlines the whole frame. Every field is read once into a
// local and written back once: the buffers hold floats, so otherwise each buffer write
// would force the compiler to reload the float fields.
inline void Chorus::process (float& left, float& right)
{
    const float newRate = rate + (rateTarget - rate) * 0.001f;
    const float newDepth = depth + (depthTarget - depth) * 0.001f;
    const float newMix = mix + (mixTarget - mix) * 0.001f;
    rate = newRate;
    depth = newDepth;
    mix = newMix;
    double newPhase = phase + newRate / sampleRate;
    if (newPhase >= 1.0)
        newPhase -= 1.0;
    phase = newPhase;

    const float angle = float (newPhase) * 6.2831855f;
    const float lfoL = fm::math::sine (angle);
    const float lfoR = fm::math::sine (angle + 1.5707964f); // a quarter cycle ahead

    // Up to 5 ms either side of a 10 ms centre.
    const float swing = newDepth * 0.005f;
    const float rateF = float (sampleRate);
    const float delayL = (lfoL * swing + 0.01f) * rateF;
    const float delayR = (lfoR * swing + 0.01f) * rateF;

    const int write = writeIndex;
    const int size = bufferSize;
    float* const dataL = bufferL.data();
    float* const dataR = bufferR.data();
    const float wetL = readLinear (dataL, size, wrapPosition (float (write) - delayL, size));
    const float wetR = readLinear (dataR, size, wrapPosition (float (write) - delayR, size));

    // No feedback: the lines hold the dry input.
    const float inL = left;
    const float inR = right;
    dataL[write] = inL;
    dataR[write] = inR;
    left = inL * (1.0f - newMix) + wetL * newMix;
    right = inR * (1.0f - newMix) + wetR * newMix;

    writeIndex = write + 1 == size ? 0 : write + 1;
}

} // namespace fx
