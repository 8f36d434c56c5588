#include "engine/MathKernels.h"

#include <atomic>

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
#endif

namespace
{
const Kernels* detectAvx2() noexcept
{
#if defined(__x86_64__)
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return &avx2::kKernels;
#endif
    return nullptr;
}

const Kernels* bestKernels() noexcept
{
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
[[maybe_unused]] const bool chosenAtLoad = (active(), avx2Kernels(), true);
} // namespace

const Kernels& kernels() noexcept
{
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

void useKernels (const Kernels& chosen) noexcept
{
    active().store (&chosen, std::memory_order_relaxed);
}

} // namespace fm::math
