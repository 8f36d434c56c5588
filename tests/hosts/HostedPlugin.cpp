/*
 * Scans the VST3 and LV2 bundles through JUCE's format classes and creates plug-in instances from
 * the results. The first describe or instantiate call for a format runs its scan, and the outcome,
 * even a failed one, is cached for later calls. The bundle paths must therefore be set before that
 * first call, as a later change doesn't reach a cached scan. Instances are made from the first
 * description by the same format object that produced it.
 */
#include "HostedPlugin.h"

#include <map>

namespace hosted
{
namespace
{
// The format is kept with its descriptions because instantiate needs it again. After a scan, error
// is empty exactly when descriptions is not.
struct Scanned
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::String error;
};

Scanned scan (Format which)
{
    Scanned s;
    const auto& paths = bundlePaths();

    if (which == Format::vst3)
    {
        s.format = std::make_unique<juce::VST3PluginFormat>();

        if (!paths.vst3Bundle.isDirectory())
        {
            s.error = "no VST3 bundle at " + paths.vst3Bundle.getFullPathName();
            return s;
        }

        s.format->findAllTypesForFile (s.descriptions, paths.vst3Bundle.getFullPathName());
    }
    else
    {
        s.format = std::make_unique<juce::LV2PluginFormat>();

        if (!paths.lv2Bundle.isDirectory())
        {
            s.error = "no LV2 bundle at " + paths.lv2Bundle.getFullPathName();
            return s;
        }

        // lilv loads every bundle in the folder; the build folder holds only ours.
        const auto uris = s.format->searchPathsForPlugins (
            juce::FileSearchPath (paths.lv2Bundle.getParentDirectory().getFullPathName()), false,
            false);

        if (!uris.contains (kLv2Uri))
        {
            s.error = "lilv found no plug-in with URI " + juce::String (kLv2Uri) + " in " +
                      paths.lv2Bundle.getParentDirectory().getFullPathName() +
                      " (found: " + uris.joinIntoString (", ") + ")";
            return s;
        }

        s.format->findAllTypesForFile (s.descriptions, kLv2Uri);
    }

    if (s.descriptions.isEmpty())
        s.error = juce::String (toString (which)) + " scan found no plug-in";

    return s;
}

std::map<Format, Scanned>& cache()
{
    static std::map<Format, Scanned> scans;
    return scans;
}

Scanned& scanned (Format which)
{
    auto it = cache().find (which);

    // Inserting the other format later leaves references into a std::map valid, so what describe
    // returned lasts until releaseFormats.
    if (it == cache().end())
        it = cache().emplace (which, scan (which)).first;

    return it->second;
}
} // namespace

const char* toString (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

BundlePaths& bundlePaths()
{
    static BundlePaths paths;
    return paths;
}

void releaseFormats()
{
    // Ends the life of every list handed out by describe; a later call would scan afresh.
    cache().clear();
}

const juce::OwnedArray<juce::PluginDescription>& describe (Format format, juce::String& error)
{
    auto& s = scanned (format);
    error = s.error;
    return s.descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (Format format, double sampleRate,
                                                        int blockSize, juce::String& error)
{
    auto& s = scanned (format);
    error = s.error;

    if (s.descriptions.isEmpty())
        return nullptr;

    // Synchronous creation is allowed here: neither format needs the message
    // thread unblocked, and the calling thread is the message thread.
    auto instance = s.format->createInstanceFromDescription (*s.descriptions.getFirst(), sampleRate,
                                                             blockSize, error);

    // Makes sure a null result comes with a message for the caller to print.
    if (instance == nullptr && error.isEmpty())
        error = "createInstanceFromDescription returned nothing";

    return instance;
}
} // namespace hosted
