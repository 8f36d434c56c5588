// The block kernels for processors with AVX-512 (F, DQ, VL) besides AVX2 and FMA: the
// waveform and exponential kernels take eight values at once. This file alone is compiled with
// those instruction sets; it includes nothing but the constants, the kernel bodies and the
// compiler's always-inlined intrinsics, so no inline function compiled here can be shared with
// (and run in place of) another build's.

#if defined(__x86_64__)

#include "engine/FastMathConstants.h"
#include "engine/MathKernels.h"

// GCC 12's 512-bit intrinsics pass _mm512_undefined_* as their unused merge source, which its
// own flow analysis then reports as (maybe) uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "engine/X86Intrinsics.h"

namespace fm::math::avx512
{
namespace
{
#define VELMORA_KERNEL_LANES 8
#include "engine/MathKernelsBody.inl"
} // namespace

extern const Kernels kKernels;
const Kernels kKernels = tableOfKernels (KernelLevel::avx512, "x86-64-v4 (AVX-512)");
} // namespace fm::math::avx512

#endif
