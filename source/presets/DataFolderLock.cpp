#include "presets/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace presets
{
#if JUCE_WINDOWS
DataFolderLock::DataFolderLock (const juce::File& folder, int timeoutMs)
    : processLock (std::make_unique<juce::InterProcessLock> (
          "VelmoraDataFolder" + juce::String::toHexString (folder.getFullPathName().hashCode64())))
{
    locked = processLock->enter (timeoutMs);

    if (!locked)
        problem =
            "another instance held the lock for more than " + juce::String (timeoutMs) + " ms";
}

DataFolderLock::~DataFolderLock()
{
    if (locked)
        processLock->exit();
}
#else
DataFolderLock::DataFolderLock (const juce::File& folder, int timeoutMs)
{
    descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (descriptor < 0)
    {
        problem = "the folder cannot be opened (" + juce::String (std::strerror (errno)) + ")";
        return;
    }

    // Polled rather than waited for in the kernel, so that a holder that
    // never lets go costs a bounded wait, not a hung message thread.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            locked = true;
            return;
        }

        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            // No locks on this file system: go on without one.
            locked = true;
            return;
        }

        if (juce::Time::getMillisecondCounter() >= deadline)
        {
            problem =
                "another instance held the lock for more than " + juce::String (timeoutMs) + " ms";
            return;
        }

        juce::Thread::sleep (1);
    }
}

DataFolderLock::~DataFolderLock()
{
    // Closing the descriptor releases the lock.
    if (descriptor >= 0)
        ::close (descriptor);
}
#endif
} // namespace presets
