#pragma once

// Waiting for a user-preset feature cache to finish its queue. The worker
// destroys each processor it renders with holding the message thread's lock,
// so the waiting (message) thread keeps dispatching messages meanwhile.

#include "similarity/UserTimbreCache.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch of one pending message (juce_events on Linux).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace timbretest
{
// True once the cache is idle (within about 20 s); its reports have been delivered.
inline bool waitUntilIdle (const similarity::UserTimbreCache& cache)
{
    const auto end = juce::Time::getMillisecondCounter() + 20000;

    while (!cache.isIdle() && juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);

    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    return cache.isIdle();
}
} // namespace timbretest
