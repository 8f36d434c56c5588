#include "processor/PluginProcessor.h"

// Where user presets and favourites live. Nothing here touches the disk: the
// writers create the folder when they first save.

juce::File FmSynthAudioProcessor::sVelmoraDataFolderOverride;

juce::File FmSynthAudioProcessor::getVelmoraDataFolder()
{
    if (sVelmoraDataFolderOverride != juce::File())
        return sVelmoraDataFolderOverride;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Zorvek")
        .getChildFile ("Velmora");
}

juce::File FmSynthAudioProcessor::getUserPresetsFolder()
{
    return getVelmoraDataFolder().getChildFile ("User Presets");
}

juce::File FmSynthAudioProcessor::getFavoritesFile()
{
    return getVelmoraDataFolder().getChildFile ("favorites.txt");
}

void FmSynthAudioProcessor::setVelmoraDataFolderOverride (const juce::File& folder)
{
    sVelmoraDataFolderOverride = folder;
}
