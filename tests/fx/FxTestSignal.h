#pragma once

#include "fx/FxParams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fxtest
{

// Deterministic white noise in [-amplitude, amplitude), the same on every machine.
class Noise
{
public:
    explicit Noise (std::uint32_t seed, float amplitude = 0.5f)
        : state (seed == 0 ? 1u : seed)
        , scale (amplitude)
    {
    }

    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float (state >> 8) / 8388608.0f - 1.0f) * scale;
    }

    std::vector<float> take (std::size_t count)
    {
        std::vector<float> samples (count);
        for (auto& s : samples)
            s = next();
        return samples;
    }

private:
    std::uint32_t state;
    float scale;
};

// The bit pattern of a float, for comparisons that must also tell -0 from +0.
inline std::uint32_t bits (float value)
{
    std::uint32_t b;
    std::memcpy (&b, &value, sizeof b);
    return b;
}

// Every stage audible, moderate settings: the working point of the benchmark as well.
inline fx::FxParams allEffectsMixedIn()
{
    fx::FxParams p;
    p.revMix = 0.35f;
    p.revSize = 0.7f;
    p.revDamp = 0.4f;
    p.dlyTimeMs = 180.0f;
    p.dlyFeedback = 0.5f;
    p.dlyMix = 0.3f;
    p.choRateHz = 1.3f;
    p.choDepth = 0.6f;
    p.choMix = 0.5f;
    return p;
}

} // namespace fxtest
