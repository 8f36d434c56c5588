#include "presets/PresetLibrary.h"

#include <ctime>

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

// Following what other instances write into the shared data folder.

PresetLibrary::SeenStamp PresetLibrary::stampNow (const juce::File& file)
{
    SeenStamp seen;
    seen.present = PresetFileCache::stampOf (file, seen.stamp);
    // Nothing there counts as settled: whatever appears has a stamp.
    seen.settled = !seen.present ||
                   PresetFileCache::isSettled (seen.stamp, (std::int64_t) std::time (nullptr));
    return seen;
}

bool PresetLibrary::changedSince (const SeenStamp& seen, const SeenStamp& now)
{
    // A stamp taken within the settle window may not change with the next
    // write (coarse file system clocks), so it never vouches for anything.
    if (!seen.settled)
        return true;

    return seen.present != now.present || (now.present && !(seen.stamp == now.stamp));
}

void PresetLibrary::relistKeepingCurrent()
{
    const int position = currentPresetIndex - kNumFactoryPresets;
    const bool onUserPreset = position >= 0 && position < (int) userPresets.size();
    const auto currentFile = onUserPreset ? userPresets[(size_t) position].file : juce::File();

    loadUserPresets();

    if (!onUserPreset)
        return;

    currentPresetIndex = -1;

    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        if (userPresets[i].file == currentFile)
        {
            currentPresetIndex = kNumFactoryPresets + (int) i;
            break;
        }
    }
}

bool PresetLibrary::refreshIfChanged()
{
    bool changed = false;

    if (changedSince (listedFolder, stampNow (getUserPresetsFolder())))
    {
        const auto before = userPresetsGeneration;
        relistKeepingCurrent();
        changed = userPresetsGeneration != before;
    }

    if (changedSince (readFavorites, stampNow (getFavoritesFile())))
    {
        const auto before = favoriteIds;
        loadFavorites();
        changed = changed || before != favoriteIds;
    }

    return changed;
}
} // namespace presets
