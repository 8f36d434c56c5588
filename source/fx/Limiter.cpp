#include "fx/Limiter.h"

#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace fx
{

namespace
{
// Below this distance from 1 the release ends at exactly 1 (about 0.0001 dB), so that the
// signal passes bit for bit again once it is over.
constexpr float kReleaseSnap = 1.0e-5f;
} // namespace

void Limiter::prepare (double sampleRate)
{
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    holdSamples = std::max (1, int (std::lround (kHoldSeconds * rate)));
    releaseFactor = float (std::exp (-1.0 / (kReleaseSeconds * rate)));
    reset();
}

void Limiter::reset() noexcept
{
    gain = 1.0f;
    reduction = 0.0f;
    holdLeft = 0;
}

float Limiter::kneeLevel (float peak) noexcept
{
    constexpr float range = kCeiling - kThreshold;
    return kThreshold + range * fm::math::hyperbolicTangent ((peak - kThreshold) / range);
}

void Limiter::release() noexcept
{
    if (holdLeft > 0)
    {
        --holdLeft;
        return;
    }

    // The distance from 1 shrinks by a factor, which (unlike a step of the gain towards 1,
    // which float rounding stalls a little below 1) keeps shrinking however close it gets.
    reduction *= releaseFactor;

    if (reduction < kReleaseSnap)
        reduction = 0.0f;

    gain = 1.0f - reduction;
}

void Limiter::process (float* left, float* right, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        const float peak = right != nullptr ? std::max (std::abs (left[i]), std::abs (right[i]))
                                            : std::abs (left[i]);

        // The common case: nothing to turn down and nothing being released.
        if (gain == 1.0f && !(peak > kThreshold))
            continue;

        if (gain != 1.0f)
            release();

        // The gain that puts this peak on the knee, when the current gain would leave it
        // above. A peak that is not finite compares false and changes nothing.
        if (peak * gain > kThreshold)
        {
            const float wanted = kneeLevel (peak) / peak;

            if (wanted < gain)
            {
                gain = wanted;
                reduction = 1.0f - wanted;
                holdLeft = holdSamples;
            }
        }

        if (gain == 1.0f)
            continue;

        left[i] = std::clamp (left[i] * gain, -kCeiling, kCeiling);

        if (right != nullptr)
            right[i] = std::clamp (right[i] * gain, -kCeiling, kCeiling);
    }
}

void Limiter::skipSilence (int numFrames) noexcept
{
    for (int i = 0; i < numFrames && gain != 1.0f; ++i)
        release();
}

} // namespace fx
