/*
 * Indexes the processor's parameters by ID once, at construction, and derives the preset folder
 * and favourites file from one data folder, which a static override replaces for every instance.
 */
#include "presets/PresetLibrary.h"

namespace presets
{
PresetLibrary::PresetLibrary (juce::AudioProcessor& processorToUse)
    : processor (processorToUse)
{
    // Parameters that are not ranged are left out, so findParameter gives null for their IDs. The
    // pointers are not owned here: the processor must outlive their use.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            parametersById.emplace (ranged->paramID, ranged);
}

juce::RangedAudioParameter* PresetLibrary::findParameter (const juce::String& id) const
{
    const auto found = parametersById.find (id);
    return found != parametersById.end() ? found->second : nullptr;
}

// Where user presets and favourites live. Nothing here touches the disk: the
// writers create the folder when they first save.

juce::File PresetLibrary::dataFolderOverride;

juce::File PresetLibrary::getDataFolder()
{
    // A default-constructed File means no override, so setting one restores the standard location.
    if (dataFolderOverride != juce::File())
        return dataFolderOverride;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Zorvek")
        .getChildFile ("Velmora");
}

juce::File PresetLibrary::getUserPresetsFolder()
{
    return getDataFolder().getChildFile ("User Presets");
}

juce::File PresetLibrary::getFavoritesFile()
{
    return getDataFolder().getChildFile ("favorites.txt");
}

void PresetLibrary::setDataFolderOverride (const juce::File& folder)
{
    dataFolderOverride = folder;
}
} // namespace presets
