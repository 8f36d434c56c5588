#include "support/LockCounter.h"
#include "support/SanitizerBuild.h"

#include <atomic>
#include <pthread.h>

// The build hides every symbol of ours; the replacements below stand in for the
// C and C++ libraries' own in the whole process, shared libraries included, so
// they are exported.
#define VELMORA_EXPORTED __attribute__ ((visibility ("default")))

#if VELMORA_SANITIZER_BUILD
#define VELMORA_COUNT_LOCKS 0
#else
#define VELMORA_COUNT_LOCKS 1
#endif

namespace
{
thread_local int countingDepth = 0;
thread_local std::size_t lockCount = 0;
thread_local std::size_t watchedCount = 0;
std::atomic<const void*> watched { nullptr };
std::atomic<std::size_t> watchedElsewhere { 0 };

[[maybe_unused]] void noteLock (const void* mutex) noexcept
{
    // The null test keeps a null argument from matching while nothing is watched.
    const bool isWatched = mutex != nullptr && mutex == watched.load (std::memory_order_relaxed);

    if (countingDepth > 0)
    {
        ++lockCount;
        watchedCount += isWatched ? 1 : 0;
    }
    else if (isWatched)
    {
        watchedElsewhere.fetch_add (1, std::memory_order_relaxed);
    }
}
} // namespace

#if VELMORA_COUNT_LOCKS
// glibc also exports its implementations under older versioned names, so the
// program's definitions below can forward to them without a dlsym lookup
// (which may itself take locks). The oldest version is the architecture's
// first glibc.
#if defined(__aarch64__)
#define VELMORA_GLIBC_FIRST "GLIBC_2.17"
#else
#define VELMORA_GLIBC_FIRST "GLIBC_2.2.5"
#endif

extern "C"
{
    int velmora_real_mutex_lock (pthread_mutex_t*);
    int velmora_real_mutex_trylock (pthread_mutex_t*);
    int velmora_real_rwlock_rdlock (pthread_rwlock_t*);
    int velmora_real_rwlock_wrlock (pthread_rwlock_t*);
    __asm__(".symver velmora_real_mutex_lock, __pthread_mutex_lock@" VELMORA_GLIBC_FIRST);
    __asm__(".symver velmora_real_mutex_trylock, __pthread_mutex_trylock@" VELMORA_GLIBC_FIRST);
    __asm__(".symver velmora_real_rwlock_rdlock, __pthread_rwlock_rdlock@" VELMORA_GLIBC_FIRST);
    __asm__(".symver velmora_real_rwlock_wrlock, __pthread_rwlock_wrlock@" VELMORA_GLIBC_FIRST);

    VELMORA_EXPORTED int pthread_mutex_lock (pthread_mutex_t* m)
    {
        noteLock (m);
        return velmora_real_mutex_lock (m);
    }

    VELMORA_EXPORTED int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        noteLock (m);
        return velmora_real_mutex_trylock (m);
    }

    VELMORA_EXPORTED int pthread_rwlock_rdlock (pthread_rwlock_t* l)
    {
        noteLock (l);
        return velmora_real_rwlock_rdlock (l);
    }

    VELMORA_EXPORTED int pthread_rwlock_wrlock (pthread_rwlock_t* l)
    {
        noteLock (l);
        return velmora_real_rwlock_wrlock (l);
    }
}
#endif

bool ScopedLockCounter::countsLocks()
{
    return VELMORA_COUNT_LOCKS != 0;
}

void ScopedLockCounter::watchMutex (const void* mutex)
{
    // Only the count from elsewhere restarts; watchedCount runs on, so changing the mutex while a
    // counter lives mixes both in countOfWatched().
    watched.store (mutex);
    watchedElsewhere.store (0);
}

std::size_t ScopedLockCounter::watchedAcquisitionsElsewhere()
{
    return watchedElsewhere.load();
}

ScopedLockCounter::ScopedLockCounter()
    : startCount (lockCount)
    , startWatchedCount (watchedCount)
{
    ++countingDepth;
}

ScopedLockCounter::~ScopedLockCounter()
{
    --countingDepth;
}

std::size_t ScopedLockCounter::count() const
{
    return lockCount - startCount;
}

std::size_t ScopedLockCounter::countOfWatched() const
{
    return watchedCount - startWatchedCount;
}
