#pragma once

#include <cstddef>

// Counts the mutex and read-write lock acquisitions (blocking and trying) made
// on the calling thread while an instance is alive. The test program supplies
// its own pthread lock functions (LockCounter.cpp), which count and forward to
// the C library's.
class ScopedLockCounter
{
public:
    ScopedLockCounter();
    ~ScopedLockCounter();

    std::size_t count() const;
    // Of those, the acquisitions of the watched mutex (see below).
    std::size_t countOfWatched() const;

    // Watches one mutex (nullptr: none): its acquisitions are counted apart, and
    // those made by threads outside any counter are counted too, which shows
    // whether anybody else could ever contend for it.
    static void watchMutex (const void* mutex);
    static std::size_t watchedAcquisitionsElsewhere();

    // False in sanitizer builds, whose runtimes take over the lock functions.
    static bool countsLocks();

private:
    std::size_t startCount;
    std::size_t startWatchedCount;
};
