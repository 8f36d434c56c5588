#pragma once

// The kernel builds a test runs through: every one this processor can run, and a guard that
// puts back the build in use when a test ends.

#include "engine/MathKernels.h"

#include <vector>

namespace kernelbuilds
{

// The baseline first, then AVX2+FMA and AVX-512 where the processor has them.
inline std::vector<const fm::math::Kernels*> available()
{
    const fm::math::Kernels* builds[fm::math::kNumKernelLevels];
    const int count = fm::math::allKernels (builds);
    return { builds, builds + count };
}

// Restores the kernels in use when it goes out of scope.
struct Choice
{
    const fm::math::Kernels& saved = fm::math::kernels();
    ~Choice() { fm::math::useKernels (saved); }
};

} // namespace kernelbuilds
