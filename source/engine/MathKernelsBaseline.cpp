// The block kernels for the baseline of the build: x86-64-v2, or whatever instruction set the
// build's own flags name (a distribution building for x86-64-v3 passes -mavx2 -mfma or -march).
// The shared body then takes the AVX forms of its helpers, so the header is the one that declares
// every instruction set the flags may enable.

#include "engine/FastMathConstants.h"
#include "engine/MathKernels.h"

#include <immintrin.h>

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
