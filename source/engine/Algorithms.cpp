#include "engine/Algorithms.h"

namespace fm
{

void shapeWaveBlock (int code, const float* phases, float* values, int numSamples) noexcept
{
    switch (code)
    {
        case kSaw:
            for (int i = 0; i < numSamples; ++i)
                values[i] = 2.0f * phases[i] - 1.0f;
            break;

        case kTriangle:
            for (int i = 0; i < numSamples; ++i)
                values[i] = std::sin (kTwoPi * phases[i]);

            for (int i = 0; i < numSamples; ++i)
                values[i] = std::asin (std::clamp (values[i], -1.0f, 1.0f)) * 0.63661975f;
            break;

        case kSquare:
            for (int i = 0; i < numSamples; ++i)
                values[i] = std::sin (kTwoPi * phases[i]);

            for (int i = 0; i < numSamples; ++i)
                values[i] = std::tanh (2.5f * values[i]);
            break;

        default:
            for (int i = 0; i < numSamples; ++i)
                values[i] = std::sin (kTwoPi * phases[i]);
            break;
    }
}

} // namespace fm
