/*
 * Picks one kernel table for the running processor and hands it out through a shared atomic
 * pointer. Detected features map to a level, and the search goes down from that level to the first
 * build present. Callers of kernels() then follow the pointer, which useKernels can redirect.
 */
#include "engine/MathKernels.h"

#include <atomic>

namespace fm::math
{
namespace baseline
{
// A const object at namespace scope has internal linkage by default, so extern is needed to reach
// the definition in another translation unit.
extern const Kernels kKernels;
}

#if defined(__x86_64__)
namespace avx2
{
extern const Kernels kKernels;
}

namespace avx512
{
extern const Kernels kKernels;
}
#endif

namespace
{
// The build of each level, by level; nullptr where this program has none.
#if defined(__x86_64__)
const Kernels* const kBuilds[kNumKernelLevels] { &baseline::kKernels, &avx2::kKernels,
                                                 &avx512::kKernels };
#else
const Kernels* const kBuilds[kNumKernelLevels] { &baseline::kKernels, nullptr, nullptr };
#endif

KernelLevel thisProcessorsLevel() noexcept
{
    static const KernelLevel level = fastestLevel (cpuFeatures());
    return level;
}

// Being a function-local static, the pointer is initialised on first use, even when another file's
// static initialiser calls first.
std::atomic<const Kernels*>& active() noexcept
{
    static std::atomic<const Kernels*> chosen { &fastestKernels() };
    return chosen;
}

// Chooses the kernels while the library loads, so the audio thread never runs the one-time
// initialisation.
[[maybe_unused]] const bool chosenAtLoad = (active(), true);
} // namespace

CpuFeatures cpuFeatures() noexcept
{
    CpuFeatures features;
#if defined(__x86_64__)
    __builtin_cpu_init();
    features.avx2 = __builtin_cpu_supports ("avx2");
    features.fma = __builtin_cpu_supports ("fma");
    features.avx512f = __builtin_cpu_supports ("avx512f");
    features.avx512dq = __builtin_cpu_supports ("avx512dq");
    features.avx512vl = __builtin_cpu_supports ("avx512vl");
#endif
    return features;
}

// AVX-512 flags alone are not enough: without both AVX2 and FMA the result is baseline.
KernelLevel fastestLevel (const CpuFeatures& f) noexcept
{
    if (!(f.avx2 && f.fma))
        return KernelLevel::baseline;

    if (f.avx512f && f.avx512dq && f.avx512vl)
        return KernelLevel::avx512;

    return KernelLevel::avx2;
}

// The range test comes first because the level indexes kBuilds; a level within range can still
// give nullptr.
const Kernels* kernelsFor (KernelLevel level) noexcept
{
    if ((int) level < 0 || (int) level >= kNumKernelLevels || level > thisProcessorsLevel())
        return nullptr;

    return kBuilds[(int) level];
}

const Kernels& fastestKernels() noexcept
{
    for (int level = (int) thisProcessorsLevel(); level > 0; --level)
        if (const Kernels* build = kBuilds[level])
            return *build;

    return baseline::kKernels;
}

const Kernels& kernels() noexcept
{
    return *active().load (std::memory_order_relaxed);
}

// Builds are packed from index 0 without gaps; entries from the returned count onwards are left
// untouched.
int allKernels (const Kernels* (&builds)[kNumKernelLevels]) noexcept
{
    int count = 0;

    for (int level = 0; level < kNumKernelLevels; ++level)
        if (const Kernels* build = kernelsFor ((KernelLevel) level))
            builds[count++] = build;

    return count;
}

// Only the address is stored, so the chosen table must outlive its use.
void useKernels (const Kernels& chosen) noexcept
{
    active().store (&chosen, std::memory_order_relaxed);
}

} // namespace fm::math
