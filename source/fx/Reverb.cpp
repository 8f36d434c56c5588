#include "fx/Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fx
{

namespace
{
constexpr std::array<int, 4> kCombLengths { 1116, 1188, 1277, 1356 };
constexpr std::array<int, 2> kAllpassLengths { 556, 441 };
constexpr int kRightSpread = 23;
// Buffers hold this much more than the base length, so the combs can grow to the
// largest size factor (1.5); the all-passes stop growing at their buffer's end.
constexpr double kCombBufferFactor = 1.6;
constexpr double kAllpassBufferFactor = 1.2;
// The loop low-pass's coefficient stops here. At 1 its state would stand still, so nothing
// would recirculate and each comb would echo once: the tail would collapse from about 1 s to
// a ringing 0.2 s at the very end of the damping range. Every damping up to 0.99 (the
// control's last step below 1) keeps its coefficient; 1 plays as 0.99, the darkest tail.
constexpr float kMaxLoopDamp = 0.99f;

template <typename Line>
void allocate (Line& line, int baseLength, double ratio, double bufferFactor)
{
    line.baseLength = baseLength;
    line.rateScale = ratio;
    line.bufferSize = int (std::ceil (double (baseLength) * bufferFactor * ratio)) + 8;
    line.buffer.assign (std::size_t (line.bufferSize), 0.0f);
    line.writeIndex = 0;
}

template <typename Line>
void applyFactor (Line& line, float factor)
{
    int delay = int (double (line.baseLength) * double (factor) * line.rateScale);
    if (delay < 1)
        delay = 1;
    if (delay >= line.bufferSize)
        delay = line.bufferSize - 1;
    line.delaySamples = delay;
}

void allocateChannel (Reverb::Channel& channel, int spread, double ratio)
{
    for (std::size_t k = 0; k < channel.combs.size(); ++k)
    {
        allocate (channel.combs[k], kCombLengths[k] + spread, ratio, kCombBufferFactor);
        channel.combs[k].store = 0.0f;
    }
    for (std::size_t k = 0; k < channel.allpasses.size(); ++k)
        allocate (channel.allpasses[k], kAllpassLengths[k] + spread, ratio, kAllpassBufferFactor);
}

void applyToChannel (Reverb::Channel& channel, float factor, float feedback, float damp)
{
    for (auto& comb : channel.combs)
    {
        applyFactor (comb, factor);
        comb.feedback = feedback;
        comb.damp = damp;
    }
    for (auto& allpass : channel.allpasses)
        applyFactor (allpass, factor);
}

void clearChannel (Reverb::Channel& channel)
{
    for (auto& comb : channel.combs)
    {
        std::fill (comb.buffer.begin(), comb.buffer.end(), 0.0f);
        comb.writeIndex = 0;
        comb.store = 0.0f;
    }
    for (auto& allpass : channel.allpasses)
    {
        std::fill (allpass.buffer.begin(), allpass.buffer.end(), 0.0f);
        allpass.writeIndex = 0;
    }
}
} // namespace

void Reverb::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    const double ratio = sampleRate / 44100.0;
    allocateChannel (leftChannel, 0, ratio);
    allocateChannel (rightChannel, kRightSpread, ratio);
    applySize();
}

void Reverb::applySize()
{
    const float factor = 0.6f + 0.9f * size;
    const float feedback = 0.8f + 0.1f * size;
    const float damp = std::min (damping, kMaxLoopDamp);
    applyToChannel (leftChannel, factor, feedback, damp);
    applyToChannel (rightChannel, factor, feedback, damp);
}

void Reverb::reset()
{
    clearChannel (leftChannel);
    clearChannel (rightChannel);
    mix = mixTarget;
}

bool Reverb::Channel::isAllocated() const noexcept
{
    return std::all_of (combs.begin(), combs.end(),
                        [] (const Comb& c) { return c.bufferSize > 0; }) &&
           std::all_of (allpasses.begin(), allpasses.end(),
                        [] (const Allpass& a) { return a.bufferSize > 0; });
}

void Reverb::Channel::process (const float* input, float* output, int numSamples)
{
    // Unallocated lines have nothing to give back (and would never advance): no wet signal.
    if (!isAllocated())
    {
        std::fill (output, output + std::max (numSamples, 0), 0.0f);
        return;
    }

    // Works in runs of samples in which no line's read or write position wraps, so each
    // position is a pointer plus the sample's offset and needs no test. Within a run the
    // combs go through every sample first, then the all-passes: each line still sees its
    // samples in order, and the lines share no buffer, so every value is the one that
    // process(float) gives sample after sample. A line shorter than the run reads back
    // what it wrote earlier in the same run, which the in-order loop keeps right.
    int done = 0;
    while (done < numSamples)
    {
        int run = numSamples - done;
        std::array<int, 4> combReadIndex {};
        std::array<int, 2> allpassReadIndex {};
        for (std::size_t k = 0; k < 4; ++k)
        {
            const Comb& comb = combs[k];
            int read = comb.writeIndex - comb.delaySamples;
            if (read < 0)
                read += comb.bufferSize;
            combReadIndex[k] = read;
            run = std::min (run, comb.bufferSize - comb.writeIndex);
            run = std::min (run, comb.bufferSize - read);
        }
        for (std::size_t k = 0; k < 2; ++k)
        {
            const Allpass& allpass = allpasses[k];
            int read = allpass.writeIndex - allpass.delaySamples;
            if (read < 0)
                read += allpass.bufferSize;
            allpassReadIndex[k] = read;
            run = std::min (run, allpass.bufferSize - allpass.writeIndex);
            run = std::min (run, allpass.bufferSize - read);
        }

        float* const w0 = combs[0].buffer.data() + combs[0].writeIndex;
        float* const w1 = combs[1].buffer.data() + combs[1].writeIndex;
        float* const w2 = combs[2].buffer.data() + combs[2].writeIndex;
        float* const w3 = combs[3].buffer.data() + combs[3].writeIndex;
        const float* const r0 = combs[0].buffer.data() + combReadIndex[0];
        const float* const r1 = combs[1].buffer.data() + combReadIndex[1];
        const float* const r2 = combs[2].buffer.data() + combReadIndex[2];
        const float* const r3 = combs[3].buffer.data() + combReadIndex[3];
        float* const aw0 = allpasses[0].buffer.data() + allpasses[0].writeIndex;
        float* const aw1 = allpasses[1].buffer.data() + allpasses[1].writeIndex;
        const float* const ar0 = allpasses[0].buffer.data() + allpassReadIndex[0];
        const float* const ar1 = allpasses[1].buffer.data() + allpassReadIndex[1];

        // (1 - damp) is the same value every sample; computing it once changes nothing.
        // The comb sum waits in output for the all-pass pass.
        const float keep0 = 1.0f - combs[0].damp, damp0 = combs[0].damp;
        const float keep1 = 1.0f - combs[1].damp, damp1 = combs[1].damp;
        const float keep2 = 1.0f - combs[2].damp, damp2 = combs[2].damp;
        const float keep3 = 1.0f - combs[3].damp, damp3 = combs[3].damp;
        const float fb0 = combs[0].feedback, fb1 = combs[1].feedback;
        const float fb2 = combs[2].feedback, fb3 = combs[3].feedback;
        const float gain0 = allpasses[0].gain, gain1 = allpasses[1].gain;
        float store0 = combs[0].store, store1 = combs[1].store;
        float store2 = combs[2].store, store3 = combs[3].store;

        const float* const in = input + done;
        float* const out = output + done;
        for (int n = 0; n < run; ++n)
        {
            const float x = in[n];
            const float o0 = r0[n];
            store0 = keep0 * o0 + damp0 * store0;
            w0[n] = x + store0 * fb0;
            const float o1 = r1[n];
            store1 = keep1 * o1 + damp1 * store1;
            w1[n] = x + store1 * fb1;
            const float o2 = r2[n];
            store2 = keep2 * o2 + damp2 * store2;
            w2[n] = x + store2 * fb2;
            const float o3 = r3[n];
            store3 = keep3 * o3 + damp3 * store3;
            w3[n] = x + store3 * fb3;

            out[n] = (o0 + o1 + o2 + o3) * 0.25f;
        }
        for (int n = 0; n < run; ++n)
        {
            const float s = out[n];
            const float y0 = ar0[n] - gain0 * s;
            aw0[n] = s + gain0 * y0;
            const float y1 = ar1[n] - gain1 * y0;
            aw1[n] = y0 + gain1 * y1;
            out[n] = y1;
        }

        combs[0].store = store0;
        combs[1].store = store1;
        combs[2].store = store2;
        combs[3].store = store3;
        for (auto& comb : combs)
        {
            comb.writeIndex += run;
            if (comb.writeIndex == comb.bufferSize)
                comb.writeIndex = 0;
        }
        for (auto& allpass : allpasses)
        {
            allpass.writeIndex += run;
            if (allpass.writeIndex == allpass.bufferSize)
                allpass.writeIndex = 0;
        }
        done += run;
    }
}

void Reverb::process (float* left, float* right, int numFrames)
{
    // Before setSampleRate the audio passes through dry and the state stays as it is.
    if (!leftChannel.isAllocated() || !rightChannel.isAllocated())
        return;

    constexpr int kChunk = 64;
    float wetL[kChunk], wetR[kChunk];
    const float target = mixTarget;
    float smoothMix = mix;
    for (int start = 0; start < numFrames; start += kChunk)
    {
        const int count = std::min (kChunk, numFrames - start);
        float* const outL = left + start;
        float* const outR = right + start;
        leftChannel.process (outL, wetL, count);
        rightChannel.process (outR, wetR, count);
        for (int n = 0; n < count; ++n)
        {
            smoothMix = smoothMix + (target - smoothMix) * 0.001f;
            outL[n] = outL[n] * (1.0f - smoothMix) + wetL[n] * smoothMix;
            outR[n] = outR[n] * (1.0f - smoothMix) + wetR[n] * smoothMix;
        }
    }
    mix = smoothMix;
}

} // namespace fx
