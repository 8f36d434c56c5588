#pragma once

#include "plugin/PluginProcessor.h"

#include <vector>

// Choosing the sound for a render: the data folder the processor reads,
// preset lookup in the shared index space, and parameter overrides.
namespace render
{
// Points the processor's data folder at a new temporary folder for its
// lifetime, so nothing a render does can reach the user's own presets and
// favourites. The folder is deleted afterwards; folders that killed renders
// left behind are deleted when the next one is made.
class ScopedDataFolder
{
public:
    ScopedDataFolder();
    ~ScopedDataFolder();

    juce::File getFolder() const { return folder; }
    juce::File getUserPresetsFolder() const { return folder.getChildFile ("User Presets"); }

    // Copies every user preset file of the folder into this one.
    void copyUserPresetsFrom (const juce::File& userPresetsFolder);
    // Writes one preset file's contents into this one as <name>.velmora; false
    // when it cannot be written.
    bool addUserPresetFile (const juce::MemoryBlock& contents, const juce::String& name,
                            juce::File& copy);

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScopedDataFolder)
};

struct PresetListing
{
    int index;
    juce::String category; // "User" for user presets
    juce::String name;
};

// Factory presets, then the processor's user presets, in index order.
std::vector<PresetListing> listPresets (const FmSynthAudioProcessor& processor);

// A preset index written in decimal, or an exact preset name (factory presets
// first); -1 when nothing matches.
int findPreset (const FmSynthAudioProcessor& processor, const juce::String& indexOrName);

// Parses a whole decimal number written as text, nothing else allowed around it.
bool parseNumber (const juce::String& text, double& value);

// Sets a parameter to a plain value given as text. Returns an empty string on
// success, otherwise a one-line reason (unknown ID, not a number, out of range).
juce::String setParameterFromText (FmSynthAudioProcessor& processor, const juce::String& id,
                                   const juce::String& valueText);
} // namespace render
