#pragma once

#include "timbre/TimbreFeatures.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The features of user presets, measured on a thread of their own (never the
// audio or the message thread) and kept in a small file beside each preset:
// ".<preset file name>.timbre" holds the hash of the preset file's text, the
// factory table's key and the features. A request reads the preset file,
// takes the cached features when its hash and the key still match, and
// otherwise renders the probe and writes the cache file (through a temporary
// file). A cache file that is there but cannot be parsed is kept as it is; the
// features then live in memory only. After a request's files, cache files of
// ours whose preset is gone (deleted, renamed) are removed from their folders.
namespace similarity
{
class UserTimbreCache : private juce::Thread, private juce::AsyncUpdater
{
public:
    UserTimbreCache();
    ~UserTimbreCache() override;

    // Message thread. Queues the preset files (the worker reads each one again,
    // so a changed file is measured again); files already queued are not added twice.
    void request (const std::vector<juce::File>& presetFiles);

    // Message thread. The features last measured or read for the file.
    std::optional<timbre::Features> find (const juce::File& presetFile) const;

    // Runs on the message thread after the worker has finished a file.
    std::function<void()> onFeaturesReady;

    // How many probes the worker has rendered (each a new measurement).
    int rendersMade() const noexcept { return renders.load(); }

    // True once nothing is queued or being worked on.
    bool isIdle() const;

    static juce::File cacheFileFor (const juce::File& presetFile);
    static juce::String hashText (const juce::String& text);

private:
    void run() override;
    void handleAsyncUpdate() override;
    void work (const juce::File& presetFile);
    void removeOrphans (const juce::File& folder);

    mutable juce::CriticalSection lock;
    std::deque<juce::File> queue;
    std::vector<juce::File> foldersToTidy;
    bool busy = false;
    std::map<juce::String, timbre::Features> results; // by full path
    std::atomic<int> renders { 0 };
    std::atomic<bool> stopping { false };

    JUCE_DECLARE_NON_COPYABLE (UserTimbreCache)
};
} // namespace similarity
