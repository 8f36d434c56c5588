#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace fx
{

// Compact stereo reverb: per channel four parallel damped feedback combs, averaged, then
// two all-passes in series. The right channel's lines are 23 samples longer than the
// left's, which decorrelates the sides; neither channel hears the other.
struct Reverb
{
    struct Comb
    {
        std::vector<float> buffer;
        int bufferSize = 0;
        int baseLength = 0;     // nominal delay at 44.1 kHz and size factor 1
        double rateScale = 1.0; // sample rate / 44100
        int delaySamples = 0;   // 1..bufferSize - 1
        int writeIndex = 0;
        float feedback = 0.84f;
        float damp = 0.5f;  // coefficient of the one-pole low-pass in the loop
        float store = 0.0f; // state of that low-pass
    };

    struct Allpass
    {
        std::vector<float> buffer;
        int bufferSize = 0;
        int baseLength = 0;
        double rateScale = 1.0;
        int delaySamples = 0;
        int writeIndex = 0;
        float gain = 0.5f;
    };

    struct Channel
    {
        std::array<Comb, 4> combs;
        std::array<Allpass, 2> allpasses;

        // Returns the wet signal for one input sample.
        float process (float input);
        // The same for a run of samples: output[n] is what process(input[n]) returns
        // sample after sample. output is either input itself or an array apart from it.
        void process (const float* input, float* output, int numSamples);
        // True once every line has a buffer (after setSampleRate). Until then process gives
        // no wet signal.
        bool isAllocated() const noexcept;
    };

    double sampleRate = 44100.0;
    float mix = 0.0f;
    float mixTarget = 0.0f;
    float size = 0.5f;
    float damping = 0.5f;
    Channel leftChannel, rightChannel;

    // Allocates every line for the rate (44100 when it is 0 or below), clears the
    // positions and finishes with applySize.
    void setSampleRate (double newSampleRate);
    // Recomputes every line's delay and every comb's feedback and damping from size,
    // damping and the lines' rate scale. Buffers and history are left alone.
    void applySize();
    // Clears the history; the mix jumps to its target.
    void reset();
    // Before setSampleRate, process passes the audio through unchanged.
    void process (float& left, float& right);
    // The same for a run of frames, in place: bit for bit what process(left[n], right[n])
    // gives frame after frame, only faster.
    void process (float* left, float* right, int numFrames);
};

// One sample or frame is the run of one: the block paths hold the only implementation.
inline float Reverb::Channel::process (float input)
{
    float output = 0.0f;
    process (&input, &output, 1);
    return output;
}

inline void Reverb::process (float& left, float& right)
{
    process (&left, &right, 1);
}

} // namespace fx
