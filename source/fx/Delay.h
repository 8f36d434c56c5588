#pragma once

#include "fx/FractionalRead.h"

#include <vector>

namespace fx
{

// Stereo feedback delay: both channels read at the same fractional time behind the write
// head and feed back into their own line only (no ping-pong).
struct Delay
{
    double sampleRate = 44100.0;
    int bufferSize = 0;
    int writeIndex = 0; // shared by both channels
    std::vector<float> bufferL, bufferR;
    float timeSamples = 0.0f, timeTarget = 0.0f; // samples, fractional
    float feedback = 0.0f, feedbackTarget = 0.0f;
    float mix = 0.0f, mixTarget = 0.0f;

    // Sizes and zeroes both buffers for the rate (44100 when it is 0 or below).
    void prepare (double newSampleRate);
    // Clears the history; feedback and mix jump to their targets, while the delay time
    // restarts from 0 and glides up to its target.
    void reset();
    void process (float& left, float& right);
    // The same for a run of frames, in place: bit for bit what process(left[n], right[n])
    // gives frame after frame, only faster.
    void process (float* left, float* right, int numFrames);
};

// Defined here so that the bus inlines the whole frame; fields are read into locals once
// for the reason given at Chorus::process.
inline void Delay::process (float& left, float& right)
{
    const float time = timeSamples + (timeTarget - timeSamples) * 0.0005f;
    timeSamples = time;

    const int write = writeIndex;
    const int size = bufferSize;
    float* const dataL = bufferL.data();
    float* const dataR = bufferR.data();
    const float position = wrapPosition (float (write) - time, size);
    const float wetL = readLinear (dataL, size, position);
    const float wetR = readLinear (dataR, size, position);

    const float newFeedback = feedback + (feedbackTarget - feedback) * 0.001f;
    const float newMix = mix + (mixTarget - mix) * 0.001f;
    feedback = newFeedback;
    mix = newMix;

    // Each channel feeds back into its own line only.
    const float inL = left;
    const float inR = right;
    dataL[write] = inL + newFeedback * wetL;
    dataR[write] = inR + newFeedback * wetR;
    left = inL * (1.0f - newMix) + wetL * newMix;
    right = inR * (1.0f - newMix) + wetR * newMix;

    writeIndex = write + 1 == size ? 0 : write + 1;
}

} // namespace fx
