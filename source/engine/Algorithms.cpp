#include "engine/Algorithms.h"

#include "engine/MathKernels.h"

namespace fm
{

void shapeWaveBlock (int code, const float* phases, float* values, int numSamples) noexcept
{
    if (code == kSaw)
    {
        for (int i = 0; i < numSamples; ++i)
            values[i] = 2.0f * phases[i] - 1.0f;
        return;
    }

    math::kernels().sineOfPhases (phases, values, numSamples);

    if (code == kTriangle)
        for (int i = 0; i < numSamples; ++i)
            values[i] = std::asin (std::clamp (values[i], -1.0f, 1.0f)) * 0.63661975f;
    else if (code == kSquare)
        for (int i = 0; i < numSamples; ++i)
            values[i] = std::tanh (2.5f * values[i]);
}

} // namespace fm
