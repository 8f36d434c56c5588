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
    void process (float& left, float& right);
    // The same for a run of frames, in place: bit for bit what process(left[n], right[n])
    // gives frame after frame, only faster.
    void process (float* left, float* right, int numFrames);
};

// The per-frame parts, defined here so that the bus inlines the whole frame. Each line
// is read before it is written; fields are read into locals once, for the reason given
// at Chorus::process.
inline float Reverb::Channel::process (float input)
{
    float outs[4];
    for (std::size_t k = 0; k < 4; ++k)
    {
        Comb& comb = combs[k];
        const int write = comb.writeIndex;
        const int size = comb.bufferSize;
        const float damp = comb.damp;
        const float feedback = comb.feedback;
        float* const data = comb.buffer.data();
        int read = write - comb.delaySamples;
        if (read < 0)
            read += size;
        const float out = data[read];
        const float store = (1.0f - damp) * out + damp * comb.store;
        comb.store = store;
        data[write] = input + store * feedback;
        comb.writeIndex = write + 1 == size ? 0 : write + 1;
        outs[k] = out; // the raw delayed sample, not the filtered one
    }

    float signal = (outs[0] + outs[1] + outs[2] + outs[3]) * 0.25f;
    for (std::size_t k = 0; k < 2; ++k)
    {
        Allpass& allpass = allpasses[k];
        const int write = allpass.writeIndex;
        const int size = allpass.bufferSize;
        const float gain = allpass.gain;
        float* const data = allpass.buffer.data();
        int read = write - allpass.delaySamples;
        if (read < 0)
            read += size;
        const float y = data[read] - gain * signal;
        data[write] = signal + gain * y;
        allpass.writeIndex = write + 1 == size ? 0 : write + 1;
        signal = y;
    }
    return signal;
}

inline void Reverb::process (float& left, float& right)
{
    const float newMix = mix + (mixTarget - mix) * 0.001f;
    mix = newMix;
    const float inL = left;
    const float inR = right;
    const float wetL = leftChannel.process (inL);
    const float wetR = rightChannel.process (inR);
    left = inL * (1.0f - newMix) + wetL * newMix;
    right = inR * (1.0f - newMix) + wetR * newMix;
}

} // namespace fx
