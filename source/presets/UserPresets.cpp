#include "presets/PresetFileCache.h"
#include "presets/PresetLibrary.h"
#include "presets/TextFiles.h"
#include "presets/UserPresetFormat.h"

#include <algorithm>

namespace presets
{

// User presets: one text file per preset in the user preset folder, listed in
// name order after the factory bank in the shared preset index space.

void PresetLibrary::loadUserPresets()
{
    userPresets.clear();

    const auto folder = getUserPresetsFolder();

    if (!folder.isDirectory())
        return;

    // Files unchanged since the last listing are not read again.
    for (auto& listed : userPresetFiles.readFolder (folder))
    {
        // Only names this program can save: a name that sanitising would
        // change (a line break or another control character, a forbidden
        // character, white space at either end, more than 64 characters)
        // cannot be written as a favourite id line and read back the same.
        const auto name = listed.file.getFileNameWithoutExtension();

        if (name != sanitiseUserPresetName (name))
            continue;

        if (!listed.accepted || listed.values.empty())
            continue;

        UserPreset preset;
        preset.name = name;
        preset.file = listed.file;
        preset.values = std::move (listed.values);
        userPresets.push_back (std::move (preset));
    }

    std::sort (userPresets.begin(), userPresets.end(),
               [] (const UserPreset& a, const UserPreset& b)
               { return a.name.compareIgnoreCase (b.name) < 0; });
}

juce::String PresetLibrary::sanitiseUserPresetName (const juce::String& name)
{
    static const juce::String forbidden ("\\/:*?\"<>|");

    juce::String clean;
    clean.preallocateBytes (name.getNumBytesAsUTF8());

    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        clean += (c < 32 || forbidden.containsChar (c)) ? juce::juce_wchar ('_') : c;
    }

    clean = clean.trim();

    if (clean.length() > 64)
        clean = clean.substring (0, 64).trim();

    if (clean.isEmpty())
        clean = "Untitled";

    return clean;
}

juce::File PresetLibrary::getUserPresetFileForName (const juce::String& name)
{
    // Joined as a path rather than through getChildFile, which reads a name
    // starting with '~' as a home folder ("~name" is the home of user "name").
    return juce::File (getUserPresetsFolder().getFullPathName() + juce::File::getSeparatorString() +
                       sanitiseUserPresetName (name) + kUserPresetExtension);
}

bool PresetLibrary::saveUserPreset (const juce::String& name)
{
    const auto clean = sanitiseUserPresetName (name);
    const auto file = getUserPresetFileForName (clean);

    juce::String text;
    text << kUserPresetHeader << "\n";

    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            text << ranged->paramID << "="
                 << formatPresetValue (ranged->convertFrom0to1 (ranged->getValue())) << "\n";

    if (!file.getParentDirectory().createDirectory())
        return false;

    if (!replaceTextFile (file, text))
        return false;

    loadUserPresets();

    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        if (userPresets[i].file == file)
        {
            currentPresetIndex = kNumFactoryPresets + (int) i;
            break;
        }
    }

    takePresetSnapshot();
    return true;
}

bool PresetLibrary::deleteUserPreset (int index)
{
    const int position = index - kNumFactoryPresets;

    if (index < kNumFactoryPresets || position >= (int) userPresets.size())
        return false;

    const auto file = userPresets[(size_t) position].file;
    const auto favouriteId = "user:" + userPresets[(size_t) position].name;
    const bool wasFavourite =
        std::find (favoriteIds.begin(), favoriteIds.end(), favouriteId) != favoriteIds.end();

    if (file.exists() && !file.deleteFile())
        return false;

    loadUserPresets();

    if (currentPresetIndex == index)
        currentPresetIndex = -1;
    else if (currentPresetIndex > index)
        --currentPresetIndex;

    if (wasFavourite)
        saveFavorites();

    return true;
}
} // namespace presets
