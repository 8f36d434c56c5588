#pragma once

#include "plugin/PluginProcessor.h"

// Points the processor's data folder at a fresh temporary folder for the
// lifetime of the object, so tests never touch the user's own presets.
class TempDataFolder
{
public:
    TempDataFolder()
        : folder (juce::File::createTempFile ("velmora-test"))
    {
        folder.createDirectory();
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);
    }

    ~TempDataFolder()
    {
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
        folder.deleteRecursively();
    }

    const juce::File& get() const { return folder; }
    juce::File presetsFolder() const { return folder.getChildFile ("User Presets"); }

    // Writes a preset file straight into the user preset folder.
    juce::File writePreset (const juce::String& fileName, const juce::String& text) const
    {
        presetsFolder().createDirectory();
        auto f = presetsFolder().getChildFile (fileName);
        f.replaceWithText (text);
        return f;
    }

    // count user presets, "U0", "U1", ..., each a small edit of the default sound.
    void writeUserPresets (int count) const
    {
        for (int i = 0; i < count; ++i)
            writePreset ("U" + juce::String (i) + ".velmora", "VelmoraPreset 1\nop1_level=0.5\n");
    }

private:
    juce::File folder;

    TempDataFolder (const TempDataFolder&) = delete;
    TempDataFolder& operator= (const TempDataFolder&) = delete;
};
