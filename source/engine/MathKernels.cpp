/*
 * Probes the processor for AVX2 with FMA and for AVX-512, and hands out the table of block
 * functions that suits it best. Each probe runs once and is cached; one shared atomic pointer
 * holds the current choice, which kernels() reads and useKernels() replaces. A constant
 * initialised at load time forces the probes and the choice before ordinary callers arrive.
 */
#include "engine/MathKernels.h"

#include <atomic>
#include <initializer_list>

namespace fm::math
{
namespace baseline
{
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
const Kernels* detectAvx2() noexcept
{
#if defined(__x86_64__)
    // Detection can run during static initialisation, so the feature data is set up explicitly
    // before it is queried.
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return &avx2::kKernels;
#endif
    return nullptr;
}

const Kernels* detectAvx512() noexcept
{
#if defined(__x86_64__)
    __builtin_cpu_init();

    // The AVX-512 build also uses AVX2 and FMA, so a processor must pass that test first.
    if (detectAvx2() != nullptr && __builtin_cpu_supports ("avx512f") &&
        __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512vl"))
        return &avx512::kKernels;
#endif
    return nullptr;
}

const Kernels* bestKernels() noexcept
{
    if (const Kernels* fastest = avx512Kernels())
        return fastest;

    const Kernels* fast = avx2Kernels();
    return fast != nullptr ? fast : &baseline::kKernels;
}

std::atomic<const Kernels*>& active() noexcept
{
    static std::atomic<const Kernels*> chosen { bestKernels() };
    return chosen;
}
// Chooses the kernels while the library loads, so the audio thread never runs the
// one-time initialisation.
[[maybe_unused]] const bool chosenAtLoad = (active(), avx2Kernels(), avx512Kernels(), true);
} // namespace

const Kernels& kernels() noexcept
{
    // Relaxed order is enough: the pointer leads to a constant table, and no other data is
    // published with it.
    return *active().load (std::memory_order_relaxed);
}

const Kernels& baselineKernels() noexcept
{
    return baseline::kKernels;
}

const Kernels* avx2Kernels() noexcept
{
    static const Kernels* const available = detectAvx2();
    return available;
}

const Kernels* avx512Kernels() noexcept
{
    static const Kernels* const available = detectAvx512();
    return available;
}

int allKernels (const Kernels* (&builds)[kMaxKernelBuilds]) noexcept
{
    // Entries of builds from the returned count onwards are left untouched.
    int count = 0;
    builds[count++] = &baseline::kKernels;

    for (const Kernels* build : { avx2Kernels(), avx512Kernels() })
        if (build != nullptr)
            builds[count++] = build;

    return count;
}

void useKernels (const Kernels& chosen) noexcept
{
    active().store (&chosen, std::memory_order_relaxed);
}

} // namespace fm::math
