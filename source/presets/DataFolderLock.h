#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace presets
{
// An advisory lock on a folder, held for the lifetime of the object, that
// every library on the machine takes before it changes a file that several
// instances share (the favourites): two tracks of one project, or two
// programs. On POSIX systems it is flock on the folder itself, so no extra
// file appears in the data folder and none can be left behind; flock locks
// belong to an open file description, so two libraries in one process
// exclude each other as two processes do.
//
// The constructor waits at most timeoutMs for another holder to let go. On a
// file system that has no such locks (some network mounts) the lock counts as
// held, and changes are made as they were before locking existed.
class DataFolderLock
{
public:
    static constexpr int kDefaultTimeoutMs = 3000;

    explicit DataFolderLock (const juce::File& folder, int timeoutMs = kDefaultTimeoutMs);
    ~DataFolderLock();

    // Whether the caller may go on: the lock is held, or the file system has none.
    bool isLocked() const noexcept { return locked; }

    // Why the lock is not held (the folder cannot be opened, the wait timed out).
    const juce::String& getProblem() const noexcept { return problem; }

private:
    bool locked = false;
    juce::String problem;
#if JUCE_WINDOWS
    std::unique_ptr<juce::InterProcessLock> processLock;
#else
    int descriptor = -1;
#endif

    JUCE_DECLARE_NON_COPYABLE (DataFolderLock)
};
} // namespace presets
