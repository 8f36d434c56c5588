#pragma once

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
    // Before prepare, process passes the audio through unchanged.
    void process (float& left, float& right);
    // The same for a run of frames, in place: bit for bit what process(left[n], right[n])
    // gives frame after frame, only faster.
    void process (float* left, float* right, int numFrames);
};

// One frame is the run of one frame: the block path holds the only implementation.
inline void Chorus::process (float& left, float& right)
{
    process (&left, &right, 1);
}

} // namespace fx
