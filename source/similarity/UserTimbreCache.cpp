/*
 * Measures preset files on a low-priority worker thread and answers lookups from a map held in
 * memory. request fills a queue of files and a list of folders; run takes one entry at a time,
 * passes files to work and folders to removeOrphans, then triggers an asynchronous update that
 * calls onFeaturesReady. work takes the features from the cache file or from a new render and
 * stores them under the preset's full path. The queue, the folder list, the busy flag and the
 * results are shared between threads and guarded by one lock, which is not held while a file is
 * read or rendered.
 */
#include "similarity/UserTimbreCache.h"

#include "presets/TextFiles.h"
#include "presets/UserPresetFormat.h"
#include "similarity/TimbreProbe.h"
#include "timbre/FactoryTimbre.h"

#include <cmath>

namespace similarity
{
namespace
{
constexpr const char* kCacheHeader = "VelmoraTimbre 1";

struct CacheText
{
    juce::String key, content;
    timbre::Features features {};
};

// False unless the lines are a whole cache file: the header, "key=", "content="
// and "features=" with exactly the right number of finite numbers.
bool parseCache (const juce::StringArray& lines, CacheText& out)
{
    juce::StringArray kept;

    for (const auto& l : lines)
        if (l.trim().isNotEmpty())
            kept.add (l.trim());

    // Blank lines are dropped before this test, but the order of the four lines is fixed.
    if (kept.size() != 4 || kept[0] != kCacheHeader || !kept[1].startsWith ("key=") ||
        !kept[2].startsWith ("content=") || !kept[3].startsWith ("features="))
        return false;

    out.key = kept[1].fromFirstOccurrenceOf ("=", false, false);
    out.content = kept[2].fromFirstOccurrenceOf ("=", false, false);
    const auto numbers =
        juce::StringArray::fromTokens (kept[3].fromFirstOccurrenceOf ("=", false, false), ",", "");

    if (numbers.size() != timbre::numFeatures)
        return false;

    for (int i = 0; i < numbers.size(); ++i)
    {
        const auto text = numbers[i].trim();

        // The characters are tested first because getFloatValue reads a leading number and ignores
        // what follows it, so "1abc" would pass as 1. The test also keeps out words such as "nan"
        // and "inf".
        if (text.isEmpty() || text.length() > 32 || !text.containsOnly ("0123456789.-+eE"))
            return false;

        const float v = text.getFloatValue();

        // A text such as "1e99" has only permitted characters but is too large for a float.
        if (!std::isfinite (v))
            return false;

        out.features[(size_t) i] = v;
    }

    return true;
}

juce::String formatCache (const CacheText& c)
{
    juce::StringArray numbers;

    // Nine significant digits are enough to tell any two floats apart, so cached features match
    // the measured ones.
    for (float v : c.features)
        numbers.add (juce::String::formatted ("%.9g", (double) v));

    return juce::String (kCacheHeader) + "\n" + "key=" + c.key + "\n" + "content=" + c.content +
           "\n" + "features=" + numbers.joinIntoString (",") + "\n";
}
} // namespace

UserTimbreCache::UserTimbreCache()
    : juce::Thread ("Velmora timbre")
{
}

UserTimbreCache::~UserTimbreCache()
{
    // Set before the wait in stopThread, so that a render in progress ends at its next block
    // instead of running to its full length.
    stopping = true;
    cancelPendingUpdate();
    stopThread (10000);
}

juce::File UserTimbreCache::cacheFileFor (const juce::File& presetFile)
{
    // removeOrphans strips this same dot and suffix to get back to the preset's name, so the two
    // must change together.
    return presetFile.getSiblingFile ("." + presetFile.getFileName() + ".timbre");
}

juce::String UserTimbreCache::hashText (const juce::String& text)
{
    std::uint64_t h = 14695981039346656037ull;

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // The cast to unsigned char stops bytes of 0x80 and above from being sign-extended where
        // char is signed, which would change the hash. The multiplication wraps at 64 bits by
        // design.
        h ^= (std::uint64_t) (unsigned char) *p;
        h *= 1099511628211ull;
    }

    return juce::String::toHexString ((juce::int64) h).paddedLeft ('0', 16);
}

void UserTimbreCache::request (const std::vector<juce::File>& presetFiles)
{
    {
        const juce::ScopedLock sl (lock);

        for (const auto& f : presetFiles)
        {
            // The file being worked on has already left the queue, so a request for it meanwhile
            // queues it again and its newer text is read.
            if (std::find (queue.begin(), queue.end(), f) == queue.end())
                queue.push_back (f);

            const auto folder = f.getParentDirectory();

            if (std::find (foldersToTidy.begin(), foldersToTidy.end(), folder) ==
                foldersToTidy.end())
                foldersToTidy.push_back (folder);
        }
    }

    if (!isThreadRunning())
        startThread (juce::Thread::Priority::low);

    // Wakes a worker that waits in run. A notify that comes just before the wait is not lost, as
    // the thread's event stays signalled until a wait takes it.
    notify();
}

std::optional<timbre::Features> UserTimbreCache::find (const juce::File& presetFile) const
{
    const juce::ScopedLock sl (lock);
    const auto found = results.find (presetFile.getFullPathName());

    if (found == results.end())
        return std::nullopt;

    return found->second;
}

bool UserTimbreCache::isIdle() const
{
    const juce::ScopedLock sl (lock);
    return queue.empty() && !busy;
}

void UserTimbreCache::run()
{
    while (!threadShouldExit())
    {
        juce::File next, tidy;

        {
            const juce::ScopedLock sl (lock);

            if (!queue.empty())
            {
                next = queue.front();
                queue.pop_front();
                // Set under the same lock that takes the entry out, so isIdle cannot see an empty
                // queue while that entry is still to be worked on.
                busy = true;
            }
            else if (!foldersToTidy.empty())
            {
                // Reached only with an empty queue, so folders are tidied after the files queued
                // so far.
                tidy = foldersToTidy.back();
                foldersToTidy.pop_back();
                busy = true;
            }
        }

        if (next == juce::File() && tidy == juce::File())
        {
            wait (-1);
            continue;
        }

        if (next != juce::File())
            work (next);
        else
            removeOrphans (tidy);

        {
            const juce::ScopedLock sl (lock);
            busy = false;
        }

        // Triggers that come before the message thread has run are merged, so one callback may
        // stand for several files. It also follows a tidied folder or a file that gave no
        // features.
        triggerAsyncUpdate();
    }
}

void UserTimbreCache::work (const juce::File& presetFile)
{
    juce::StringArray lines;
    juce::String problem;

    // Leaving here, or at the parse below, does not touch results: find goes on returning what an
    // earlier pass stored for this path.
    if (presets::readTextFile (presetFile, lines, problem) != presets::TextFileStatus::read)
        return;

    presets::ParameterValues values;

    if (!presets::parseUserPresetLines (lines, values))
        return;

    CacheText wanted;
    wanted.key = timbre::kFactoryTimbreKey;
    wanted.content = hashText (lines.joinIntoString ("\n"));

    const auto cacheFile = cacheFileFor (presetFile);
    juce::StringArray cacheLines;
    CacheText cached;
    const auto status = presets::readTextFile (cacheFile, cacheLines, problem);
    const bool parsed = status == presets::TextFileStatus::read && parseCache (cacheLines, cached);

    if (parsed && cached.key == wanted.key && cached.content == wanted.content)
    {
        wanted.features = cached.features;
    }
    else
    {
        const auto samples = renderProbe (values, &stopping, this);

        // The render was stopped, so there is nothing to measure, cache or count.
        if (samples.empty())
            return;

        ++renders;
        wanted.features = timbre::measure (samples);

        // Only our own cache files, or none, are replaced.
        if (status == presets::TextFileStatus::missing || parsed)
            presets::replaceTextFile (cacheFile, formatCache (wanted));
    }

    const juce::ScopedLock sl (lock);
    results[presetFile.getFullPathName()] = wanted.features;
}

void UserTimbreCache::removeOrphans (const juce::File& folder)
{
    for (const auto& cacheFile :
         folder.findChildFiles (juce::File::findFiles, false,
                                juce::String (".*") + presets::kUserPresetExtension + ".timbre",
                                juce::File::FollowSymlinks::no))
    {
        // For example, ".Lead.abc.timbre" gives "Lead.abc".
        const auto presetName = cacheFile.getFileName().substring (1).dropLastCharacters (
            juce::String (".timbre").length());

        if (folder.getChildFile (presetName).exists())
            continue;

        // Only a file that reads as one of ours is removed.
        juce::StringArray lines;
        juce::String problem;
        CacheText cached;

        if (presets::readTextFile (cacheFile, lines, problem) == presets::TextFileStatus::read &&
            parseCache (lines, cached))
            cacheFile.deleteFile();
    }
}

void UserTimbreCache::handleAsyncUpdate()
{
    if (onFeaturesReady)
        onFeaturesReady();
}
} // namespace similarity
