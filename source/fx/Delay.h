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
    // Before prepare, process passes the audio through unchanged.
    void process (float& left, float& right);
    // The same for a run of frames, in place: bit for bit what process(left[n], right[n])
    // gives frame after frame, only faster.
    void process (float* left, float* right, int numFrames);
};

// One frame is the run of one frame: the block path holds the only implementation.
inline void Delay::process (float& left, float& right)
{
    process (&left, &right, 1);
}

} // namespace fx
