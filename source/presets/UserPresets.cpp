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
    const auto before = std::move (userPresets);
    userPresets.clear();
    listUserPresets();

    const auto same = [] (const UserPreset& a, const UserPreset& b)
    { return a.name == b.name && a.file == b.file && a.values == b.values; };

    if (!std::equal (before.begin(), before.end(), userPresets.begin(), userPresets.end(), same))
        ++userPresetsGeneration;
}

void PresetLibrary::listUserPresets()
{
    const auto folder = getUserPresetsFolder();
    // Looked at before listing: a change while listing shows at the next refresh.
    listedFolder = stampNow (folder);

    if (!folder.isDirectory())
        return;

    // Every readable preset file is listed under its own name, also one this
    // program would not save under (a copied-in "Pad: Warm", a name of 70
    // characters, a line break); its favourite id names it exactly.
    // Files unchanged since the last listing are not read again.
    for (auto& listed : userPresetFiles.readFolder (folder))
    {
        const auto name = listed.file.getFileNameWithoutExtension();

        if (!listed.accepted || listed.values.empty())
            continue;

        UserPreset preset;
        preset.name = name;
        preset.file = listed.file;
        preset.values = std::move (listed.values);
        userPresets.push_back (std::move (preset));
    }

    // Names equal but for case ("Pad", "pad"), and files of one name
    // ("Pad.velmora", "Pad.VELMORA"), come in one order whatever order the
    // folder gives them in, so that their indexes and stars stay put.
    std::sort (userPresets.begin(), userPresets.end(),
               [] (const UserPreset& a, const UserPreset& b)
               {
                   if (const int c = a.name.compareIgnoreCase (b.name); c != 0)
                       return c < 0;
                   if (const int c = a.name.compare (b.name); c != 0)
                       return c < 0;
                   return a.file.getFileName().compare (b.file.getFileName()) < 0;
               });

    assignUserFavoriteIds();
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
    const auto favouriteId = getFavoriteIdForIndex (index);
    const bool wasFavourite =
        std::find (favoriteIds.begin(), favoriteIds.end(), favouriteId) != favoriteIds.end();

    if (file.exists() && !file.deleteFile())
        return false;

    // The list is read again with what other instances changed meanwhile;
    // the current preset stays on its file (none when it was this one).
    if (currentPresetIndex == index)
        currentPresetIndex = -1;

    relistKeepingCurrent();

    // The star goes from what the favourites file holds now (another
    // instance may have given it), and with it any id that names no preset.
    if (wasFavourite || getFavoritesFile().existsAsFile())
        changeFavoritesFile (
            [&] (std::vector<juce::String>& ids)
            { ids.erase (std::remove (ids.begin(), ids.end(), favouriteId), ids.end()); },
            true);

    return true;
}
} // namespace presets
