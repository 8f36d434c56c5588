// The block kernels for the x86-64-v2 baseline of the build.

#include "engine/FastMathConstants.h"
#include "engine/MathKernels.h"

#include <smmintrin.h>

namespace fm::math::baseline
{
namespace
{
#define VELMORA_KERNEL_LANES 4
#include "engine/MathKernelsBody.inl"
} // namespace

extern const Kernels kKernels;
const Kernels kKernels { sineOfPhases,  sines,     exp2s, triangles,  softSquares,
                         advancePhases, positions, 0,     "x86-64-v2" };
} // namespace fm::math::baseline
