// The block kernels for the baseline of the build: x86-64-v2, or whatever instruction set the
// build's own flags name (a distribution building for x86-64-v3 passes -mavx2 -mfma or -march),
// and on ARM64 its NEON vectors. On x86-64 the shared body may then take the AVX forms of its
// lane helpers, so the header is the one that declares every instruction set the flags may
// enable.

#include "engine/FastMathConstants.h"
#include "engine/MathKernels.h"

#if defined(__x86_64__)
#include "engine/X86Intrinsics.h"
#endif

namespace fm::math::baseline
{
namespace
{
#define VELMORA_KERNEL_LANES 4
#include "engine/MathKernelsBody.inl"
} // namespace

extern const Kernels kKernels;
#if defined(__x86_64__)
const Kernels kKernels = tableOfKernels (KernelLevel::baseline, "x86-64-v2");
#elif defined(__aarch64__)
const Kernels kKernels = tableOfKernels (KernelLevel::baseline, "aarch64 (NEON)");
#else
const Kernels kKernels = tableOfKernels (KernelLevel::baseline, "portable");
#endif
} // namespace fm::math::baseline
