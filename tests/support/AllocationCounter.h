#pragma once

#include <cstddef>

// Counts heap allocations made on the calling thread while an instance is
// alive. The global allocation functions of the test program are replaced
// (AllocationCounter.cpp) to make this possible.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const;

    // False in sanitizer builds, where only operator new is counted.
    static bool countsMalloc();

private:
    std::size_t startCount;
};
