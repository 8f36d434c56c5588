#include "fx/FxBus.h"

#include <algorithm>

namespace fx
{

namespace
{
// Below the low bound gives the low bound; otherwise the smaller of value and high bound.
float limit (float value, float low, float high)
{
    if (value < low)
        return low;
    return std::min (value, high);
}
} // namespace

void FxBus::prepare (double sampleRate)
{
    chorus.prepare (sampleRate);
    delay.prepare (sampleRate);
    // The reverb applies the same guard against rates of 0 or below itself.
    reverb.setSampleRate (sampleRate);
    reset();
}

void FxBus::reset()
{
    chorus.reset();
    delay.reset();
    reverb.reset();
}

void FxBus::setParams (const FxParams& params)
{
    chorus.rateTarget = limit (params.choRateHz, 0.05f, 10.0f);
    chorus.depthTarget = limit (params.choDepth, 0.0f, 1.0f);
    chorus.mixTarget = limit (params.choMix, 0.0f, 1.0f);

    const float seconds = limit (params.dlyTimeMs, 1.0f, 1000.0f) * 0.001f;
    delay.timeTarget = float (delay.sampleRate) * seconds;
    delay.feedbackTarget = limit (params.dlyFeedback, 0.0f, 0.95f);
    delay.mixTarget = limit (params.dlyMix, 0.0f, 1.0f);

    reverb.mixTarget = limit (params.revMix, 0.0f, 1.0f);
    const float size = limit (params.revSize, 0.0f, 1.0f);
    const float damping = limit (params.revDamp, 0.0f, 1.0f);
    if (size != reverb.size || damping != reverb.damping)
    {
        reverb.size = size;
        reverb.damping = damping;
        reverb.applySize();
    }
}

void FxBus::process (float& left, float& right)
{
    // The stages are inlined here; the pair travels between them in registers.
    float l = left;
    float r = right;
    chorus.process (l, r);
    delay.process (l, r);
    reverb.process (l, r);
    left = l;
    right = r;
}

void FxBus::process (float* left, float* right, int numFrames)
{
    // Stage after stage over chunks of frames: each stage sees the same inputs as in the
    // per-frame chain, because a stage's output for a frame depends only on its own state
    // and on that frame's input.
    constexpr int kChunk = 64;
    float monoRight[kChunk];
    for (int start = 0; start < numFrames; start += kChunk)
    {
        const int count = std::min (kChunk, numFrames - start);
        float* const l = left + start;
        float* r = monoRight;
        if (right != nullptr)
            r = right + start;
        else
            std::copy (l, l + count, monoRight);
        chorus.process (l, r, count);
        delay.process (l, r, count);
        reverb.process (l, r, count);
    }
}

} // namespace fx
