/*
 * Computes a saw directly from the phases, and the other waveforms from a block of sines.
 */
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

    const auto& kernels = math::kernels();
    kernels.sineOfPhases (phases, values, numSamples);

    // Reshaping runs in place, so both kernels must accept the same array as input and output.
    if (code == kTriangle)
        kernels.triangles (values, values, numSamples);
    else if (code == kSquare)
        kernels.softSquares (values, values, numSamples);
}

} // namespace fm
