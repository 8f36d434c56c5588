/*
 * Models a stereo effects bus one frame at a time: chorus, delay and reverb each rewrite the
 * left/right pair in place, so a stage hears the output of the one before. Preparing allocates the
 * buffers and fixes the sample rate, so it has to come before setting parameters, which turns
 * milliseconds into samples, and before processing. Setting parameters mostly moves targets that
 * the stages approach by a fraction of the remaining distance per frame; reverb size and damping
 * apply at once. A reset clears the histories and jumps the glides to their targets, but the delay
 * time starts again from zero.
 */
#pragma once

// A plain, unoptimised transcription of the effects, one statement per step of the
// algorithm and nothing cached or reordered. The tests hold the real bus to it sample by
// sample, so any speed-up in source/fx must leave every output bit unchanged.

#include "engine/FastMath.h"
#include "fx/FxParams.h"

#include <algorithm>
#include <cmath>
#include <math.h>
#include <vector>

namespace fxref
{

inline float limit (float value, float low, float high)
{
    if (value < low)
        return low;
    return std::min (value, high);
}

// Reads between two samples by linear blending, treating the buffer as a ring. With 10 slots,
// position -0.75 becomes 9.25, so the result is 0.75 of slot 9 plus 0.25 of slot 0.
inline float readInterpolated (const std::vector<float>& buffer, int bufferSize, float position)
{
    while (position < 0.0f)
        position += float (bufferSize);
    // Also needed after the loop above: a tiny negative position plus the size can round to
    // exactly the size, which would index one past the end.
    while (position >= float (bufferSize))
        position -= float (bufferSize);
    const int i = int (position);
    int j = i + 1;
    if (j >= bufferSize)
        j = 0;
    const float f = position - float (i);
    return buffer[std::size_t (i)] * (1.0f - f) + buffer[std::size_t (j)] * f;
}

struct Chorus
{
    double sampleRate = 44100.0;
    int bufferSize = 0;
    int writeIndex = 0;
    std::vector<float> bufferL, bufferR;
    double phase = 0.0;
    // Each target is set from outside; the value beside it is the gliding one that the audio uses.
    float rate = 0.0f, rateTarget = 0.0f;
    float depth = 0.0f, depthTarget = 0.0f;
    float mix = 0.0f, mixTarget = 0.0f;

    // Both wet reads come before the writes, and the write index moves last, so both sides work on
    // the same slot of their rings.
    void process (float& left, float& right)
    {
        rate = rate + (rateTarget - rate) * 0.001f;
        depth = depth + (depthTarget - depth) * 0.001f;
        mix = mix + (mixTarget - mix) * 0.001f;
        phase = phase + rate / sampleRate;
        // One subtraction is enough as long as the rate is below the sample rate; the rate target
        // is capped at 10 Hz.
        if (phase >= 1.0)
            phase = phase - 1.0;
        const float angle = float (phase) * 6.2831855f;
        const float lfoL = fm::math::sine (angle);
        // The right side runs a quarter turn ahead of the left, which widens the stereo image.
        const float lfoR = fm::math::sine (angle + 1.5707964f);
        const float d = depth * 0.005f;
        // Delay in samples: 10 ms plus or minus up to 5 ms at full depth. At 48 kHz that is 240 to
        // 720 samples, well inside the 50 ms buffer.
        const float delayL = (lfoL * d + 0.01f) * float (sampleRate);
        const float delayR = (lfoR * d + 0.01f) * float (sampleRate);
        const float wetL = readInterpolated (bufferL, bufferSize, float (writeIndex) - delayL);
        const float wetR = readInterpolated (bufferR, bufferSize, float (writeIndex) - delayR);
        bufferL[std::size_t (writeIndex)] = left;
        bufferR[std::size_t (writeIndex)] = right;
        left = left * (1.0f - mix) + wetL * mix;
        right = right * (1.0f - mix) + wetR * mix;
        writeIndex = writeIndex + 1;
        if (writeIndex >= bufferSize)
            writeIndex = 0;
    }
};

struct Delay
{
    double sampleRate = 44100.0;
    int bufferSize = 0;
    int writeIndex = 0;
    std::vector<float> bufferL, bufferR;
    float timeSamples = 0.0f, timeTarget = 0.0f;
    float feedback = 0.0f, feedbackTarget = 0.0f;
    float mix = 0.0f, mixTarget = 0.0f;

    void process (float& left, float& right)
    {
        // Moves by 1/2000 of the remaining distance. From 0 towards 12000 the first frame reaches
        // 6 and the second 11.997.
        timeSamples = timeSamples + (timeTarget - timeSamples) * 0.0005f;
        const float position = float (writeIndex) - timeSamples;
        const float wetL = readInterpolated (bufferL, bufferSize, position);
        const float wetR = readInterpolated (bufferR, bufferSize, position);
        feedback = feedback + (feedbackTarget - feedback) * 0.001f;
        mix = mix + (mixTarget - mix) * 0.001f;
        // Stores the input plus the scaled echo. The wet value itself is not scaled before output,
        // so with feedback 0.5 an impulse returns as 1, 0.5, 0.25.
        bufferL[std::size_t (writeIndex)] = left + feedback * wetL;
        bufferR[std::size_t (writeIndex)] = right + feedback * wetR;
        left = left * (1.0f - mix) + wetL * mix;
        right = right * (1.0f - mix) + wetR * mix;
        writeIndex = writeIndex + 1;
        if (writeIndex >= bufferSize)
            writeIndex = 0;
    }
};

// One ring buffer with a whole-sample delay, used for combs and all-passes alike. The feedback,
// damp and store fields matter to the combs only.
struct Line
{
    std::vector<float> buffer;
    int bufferSize = 0;
    int baseLength = 0;
    double rateScale = 1.0;
    int delaySamples = 0;
    int writeIndex = 0;
    float feedback = 0.84f;
    float damp = 0.5f;
    float store = 0.0f;

    // Expects a delay from 0 to bufferSize - 1, so one wrap is enough: size 10, write index 3 and
    // delay 5 give -2, then slot 8. Callers read here first, then write at the write index, then
    // advance.
    float delayed() const
    {
        int readIndex = writeIndex - delaySamples;
        if (readIndex < 0)
            readIndex = readIndex + bufferSize;
        return buffer[std::size_t (readIndex)];
    }

    void advance()
    {
        writeIndex = writeIndex + 1;
        if (writeIndex >= bufferSize)
            writeIndex = 0;
    }
};

struct ReverbChannel
{
    Line combs[4];
    Line allpasses[2];

    // Four combs run in parallel on the same input; their average then passes through two
    // all-passes in series.
    float process (float input)
    {
        float outs[4];
        for (int k = 0; k < 4; ++k)
        {
            Line& c = combs[k];
            const float out = c.delayed();
            // One-pole low-pass inside the loop, so highs fade faster than lows. With damp 0.25, a
            // delayed sample of 1 and a store of 0.4, the new store is 0.75 + 0.1 = 0.85.
            c.store = (1.0f - c.damp) * out + c.damp * c.store;
            c.buffer[std::size_t (c.writeIndex)] = input + c.store * c.feedback;
            c.advance();
            outs[k] = out;
        }
        const float s = (outs[0] + outs[1] + outs[2] + outs[3]) * 0.25f;
        Line& a1 = allpasses[0];
        const float d1 = a1.delayed();
        // The output has to be computed before the write, which uses it. Input 1 into an empty
        // line gives -0.5 and stores 0.75, which comes out one delay later.
        const float y1 = d1 - 0.5f * s;
        a1.buffer[std::size_t (a1.writeIndex)] = s + 0.5f * y1;
        a1.advance();
        Line& a2 = allpasses[1];
        const float d2 = a2.delayed();
        const float y2 = d2 - 0.5f * y1;
        a2.buffer[std::size_t (a2.writeIndex)] = y1 + 0.5f * y2;
        a2.advance();
        return y2;
    }
};

struct Reverb
{
    double sampleRate = 44100.0;
    float mix = 0.0f;
    float mixTarget = 0.0f;
    float size = 0.5f;
    float damping = 0.5f;
    ReverbChannel channels[2];

    void setSampleRate (double rate)
    {
        sampleRate = rate > 0.0 ? rate : 44100.0;
        const double ratio = sampleRate / 44100.0;
        const int combLengths[4] = { 1116, 1188, 1277, 1356 };
        const int allpassLengths[2] = { 556, 441 };
        for (int ch = 0; ch < 2; ++ch)
        {
            // The right channel's lines are 23 samples longer before rate scaling, so the two
            // tails differ.
            const int spread = ch == 0 ? 0 : 23;
            for (int k = 0; k < 4; ++k)
            {
                Line& c = channels[ch].combs[k];
                c.baseLength = combLengths[k] + spread;
                c.rateScale = ratio;
                // 1.6 leaves room for the largest size factor, 1.5. At 44.1 kHz the first comb
                // gets 1785.6, rounded up to 1786, plus 8 = 1794 slots.
                c.bufferSize = int (std::ceil (c.baseLength * 1.6 * ratio)) + 8;
                c.buffer.assign (std::size_t (c.bufferSize), 0.0f);
                c.writeIndex = 0;
                c.store = 0.0f;
            }
            for (int k = 0; k < 2; ++k)
            {
                Line& a = channels[ch].allpasses[k];
                a.baseLength = allpassLengths[k] + spread;
                a.rateScale = ratio;
                // Only 1.2 times the base length, less than the 1.5 that full size asks for, so
                // applySize caps these delays.
                a.bufferSize = int (std::ceil (a.baseLength * 1.2 * ratio)) + 8;
                a.buffer.assign (std::size_t (a.bufferSize), 0.0f);
                a.writeIndex = 0;
            }
        }
        // Has to come last, because it limits each delay by the buffer sizes just set.
        applySize();
    }

    // Turns size and damping into delays and loop coefficients; call it after changing either
    // field. Buffers and write indices stay as they are, so a running tail carries on.
    void applySize()
    {
        const float factor = 0.6f + 0.9f * size;
        for (auto& channel : channels)
        {
            for (Line* line : { &channel.combs[0], &channel.combs[1], &channel.combs[2],
                                &channel.combs[3], &channel.allpasses[0], &channel.allpasses[1] })
            {
                // Truncates: at size 0.5 the factor is 1.05, so 1116 becomes 1171.8 and then 1171
                // at 44.1 kHz.
                int d = int (line->baseLength * double (factor) * line->rateScale);
                if (d < 1)
                    d = 1;
                // A delay equal to the buffer size would read the slot about to be written, just
                // as a delay of 0 does.
                if (d >= line->bufferSize)
                    d = line->bufferSize - 1;
                line->delaySamples = d;
            }
            for (auto& c : channel.combs)
            {
                // Runs from 0.8 to 0.9, below 1, so the loop decays at every size.
                c.feedback = 0.8f + 0.1f * size;
                c.damp = damping < 0.99f ? damping : 0.99f; // 1 would stop the loop
            }
        }
    }

    void reset()
    {
        for (auto& channel : channels)
        {
            for (auto& c : channel.combs)
            {
                std::fill (c.buffer.begin(), c.buffer.end(), 0.0f);
                c.writeIndex = 0;
                c.store = 0.0f;
            }
            for (auto& a : channel.allpasses)
            {
                std::fill (a.buffer.begin(), a.buffer.end(), 0.0f);
                a.writeIndex = 0;
            }
        }
        mix = mixTarget;
    }

    void process (float& left, float& right)
    {
        mix = mix + (mixTarget - mix) * 0.001f;
        const float wetL = channels[0].process (left);
        const float wetR = channels[1].process (right);
        left = left * (1.0f - mix) + wetL * mix;
        right = right * (1.0f - mix) + wetR * mix;
    }
};

struct Bus
{
    Chorus chorus;
    Delay delay;
    Reverb reverb;

    void prepare (double sampleRate)
    {
        const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        chorus.sampleRate = rate;
        chorus.bufferSize = int (std::ceil (0.05 * rate)) + 8;
        chorus.bufferL.assign (std::size_t (chorus.bufferSize), 0.0f);
        chorus.bufferR.assign (std::size_t (chorus.bufferSize), 0.0f);
        chorus.writeIndex = 0;
        delay.sampleRate = rate;
        // 1.2 s of room for a delay that setParams limits to 1 s.
        delay.bufferSize = int (std::ceil (1.2 * rate)) + 8;
        delay.bufferL.assign (std::size_t (delay.bufferSize), 0.0f);
        delay.bufferR.assign (std::size_t (delay.bufferSize), 0.0f);
        delay.writeIndex = 0;
        reverb.setSampleRate (sampleRate);
        reset();
    }

    void reset()
    {
        std::fill (chorus.bufferL.begin(), chorus.bufferL.end(), 0.0f);
        std::fill (chorus.bufferR.begin(), chorus.bufferR.end(), 0.0f);
        chorus.writeIndex = 0;
        chorus.phase = 0.0;
        chorus.rate = chorus.rateTarget;
        chorus.depth = chorus.depthTarget;
        chorus.mix = chorus.mixTarget;
        std::fill (delay.bufferL.begin(), delay.bufferL.end(), 0.0f);
        std::fill (delay.bufferR.begin(), delay.bufferR.end(), 0.0f);
        delay.writeIndex = 0;
        delay.timeSamples = 0.0f;
        delay.feedback = delay.feedbackTarget;
        delay.mix = delay.mixTarget;
        reverb.reset();
    }

    void setParams (const fx::FxParams& p)
    {
        chorus.rateTarget = limit (p.choRateHz, 0.05f, 10.0f);
        chorus.depthTarget = limit (p.choDepth, 0.0f, 1.0f);
        chorus.mixTarget = limit (p.choMix, 0.0f, 1.0f);
        const float seconds = limit (p.dlyTimeMs, 1.0f, 1000.0f) * 0.001f;
        // Uses the rate stored by prepare: 250 ms at 48 kHz is 12000 samples. Preparing at another
        // rate does not recompute this target.
        delay.timeTarget = float (delay.sampleRate) * seconds;
        delay.feedbackTarget = limit (p.dlyFeedback, 0.0f, 0.95f);
        delay.mixTarget = limit (p.dlyMix, 0.0f, 1.0f);
        reverb.mixTarget = limit (p.revMix, 0.0f, 1.0f);
        const float size = limit (p.revSize, 0.0f, 1.0f);
        const float damping = limit (p.revDamp, 0.0f, 1.0f);
        // Compares the limited values, so repeating the same out-of-range setting does not retune
        // the lines.
        if (size != reverb.size || damping != reverb.damping)
        {
            reverb.size = size;
            reverb.damping = damping;
            reverb.applySize();
        }
    }

    void process (float& left, float& right)
    {
        chorus.process (left, right);
        delay.process (left, right);
        reverb.process (left, right);
    }
};

} // namespace fxref
