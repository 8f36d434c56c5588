// The block kernels for processors with AVX2 and FMA. This file alone is compiled with
// -mavx2 -mfma; it includes nothing but the constants, the kernel bodies and the compiler's
// always-inlined intrinsics, so no inline function compiled here can be shared with (and run
// in place of) the baseline's.

#if defined(__x86_64__)

#include "engine/FastMathConstants.h"
#include "engine/MathKernels.h"

#include "engine/X86Intrinsics.h"

namespace fm::math::avx2
{
namespace
{
#define VELMORA_KERNEL_LANES 4
#include "engine/MathKernelsBody.inl"
} // namespace

extern const Kernels kKernels;
const Kernels kKernels = tableOfKernels (KernelLevel::avx2, "x86-64-v3 (AVX2+FMA)");
} // namespace fm::math::avx2

#endif
