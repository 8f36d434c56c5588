#include "support/AllocationCounter.h"
#include "support/SanitizerBuild.h"

#include <cstdlib>
#include <new>

// The build hides every symbol of ours; the replacements below stand in for the
// C and C++ libraries' own in the whole process, shared libraries included, so
// they are exported.
#define VELMORA_EXPORTED __attribute__ ((visibility ("default")))

// JUCE's own containers allocate with malloc and realloc rather than new, so
// the C allocation functions are counted too (glibc lets a program supply its
// own and forward to the library's). Sanitizer builds bring their own malloc;
// there only operator new is counted.
#if VELMORA_SANITIZER_BUILD
#define VELMORA_COUNT_MALLOC 0
#else
#define VELMORA_COUNT_MALLOC 1
#endif

namespace
{
// A depth rather than a flag, so that the end of an inner counter leaves an outer one counting.
thread_local int countingDepth = 0;
thread_local std::size_t allocationCount = 0;

void* allocate (std::size_t size)
{
    // Where malloc is replaced, the std::malloc call below is counted there; adding one here as
    // well would count each new twice.
    if (countingDepth > 0 && VELMORA_COUNT_MALLOC == 0)
        ++allocationCount;

    // malloc (0) may return null, which would look like a failure here.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingDepth > 0)
        ++allocationCount;

    const auto a = static_cast<std::size_t> (alignment);
    // aligned_alloc is given a multiple of the alignment: 20 bytes at alignment 16 become (20 +
    // 15) / 16 * 16 = 32.
    const auto rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;

    if (void* p = std::aligned_alloc (a, rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

VELMORA_EXPORTED void* operator new (std::size_t size)
{
    return allocate (size);
}
VELMORA_EXPORTED void* operator new[] (std::size_t size)
{
    return allocate (size);
}
VELMORA_EXPORTED void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
VELMORA_EXPORTED void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
VELMORA_EXPORTED void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
VELMORA_EXPORTED void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}

VELMORA_EXPORTED void operator delete (void* p) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete[] (void* p) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
VELMORA_EXPORTED void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}

#if VELMORA_COUNT_MALLOC
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    VELMORA_EXPORTED void* malloc (std::size_t size)
    {
        if (countingDepth > 0)
            ++allocationCount;
        return __libc_malloc (size);
    }

    VELMORA_EXPORTED void* calloc (std::size_t n, std::size_t size)
    {
        if (countingDepth > 0)
            ++allocationCount;
        return __libc_calloc (n, size);
    }

    VELMORA_EXPORTED void* realloc (void* p, std::size_t size)
    {
        if (countingDepth > 0)
            ++allocationCount;
        return __libc_realloc (p, size);
    }
}
#endif

bool ScopedAllocationCounter::countsMalloc()
{
    return VELMORA_COUNT_MALLOC != 0;
}

ScopedAllocationCounter::ScopedAllocationCounter()
    : startCount (allocationCount)
{
    ++countingDepth;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --countingDepth;
}

std::size_t ScopedAllocationCounter::count() const
{
    return allocationCount - startCount;
}
