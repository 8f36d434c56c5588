#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the built Velmora Synth bundles through JUCE's own plug-in hosting
// classes, the way a JUCE-based host (or any host using the same SDK paths)
// would: the VST3 from its bundle path, the LV2 by its URI after lilv has
// scanned the folder that holds the bundle.
namespace hosted
{
enum class Format
{
    vst3,
    lv2
};

const char* toString (Format format);

// Where the bundles under test are; set once by main from the command line.
struct BundlePaths
{
    juce::File vst3Bundle; // ".../Velmora Synth.vst3"
    juce::File lv2Bundle;  // ".../Velmora Synth.lv2"
};

BundlePaths& bundlePaths();

// The LV2 URI the plug-in is built with.
inline constexpr const char* kLv2Uri = "https://zorvek.example/lv2/velmora-synth";

// Scans the bundle of the given format (once per process) and returns the
// descriptions it yields. Empty with a message in `error` when the scan failed.
const juce::OwnedArray<juce::PluginDescription>& describe (Format format, juce::String& error);

// Creates a fresh instance at the given rate and block size; nullptr with a
// message in `error` on failure. Must run on the message thread.
std::unique_ptr<juce::AudioPluginInstance> instantiate (Format format, double sampleRate,
                                                        int blockSize, juce::String& error);

// Destroys the formats (and with them lilv's world and the loaded modules);
// call before JUCE shuts down.
void releaseFormats();
} // namespace hosted
