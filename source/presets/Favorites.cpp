#include "presets/PresetLibrary.h"
#include "presets/TextFiles.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace presets
{

// Favourites are stored by id, not by index, so they survive changes of the
// index space: "factory:<index>" or "user:<preset name>".

namespace
{
const juce::String kFactoryPrefix ("factory:");
const juce::String kUserPrefix ("user:");

bool contains (const std::vector<juce::String>& list, const juce::String& id)
{
    return std::find (list.begin(), list.end(), id) != list.end();
}

bool isFactoryIndex (int i)
{
    return i >= 0 && i < kNumFactoryPresets;
}

// The position of the first user preset of each name, so that ids are looked
// up in logarithmic time instead of by going through the whole list.
std::map<juce::String, int> firstPositionsByName (const std::vector<UserPreset>& list)
{
    std::map<juce::String, int> positions;

    for (size_t i = 0; i < list.size(); ++i)
        positions.emplace (list[i].name, (int) i);

    return positions;
}
} // namespace

void PresetLibrary::loadFavorites()
{
    favoriteIds.clear();

    juce::StringArray lines;
    favoritesFileProblem.clear();

    const auto file = getFavoritesFile();
    juce::String problem;
    const auto status = readTextFile (file, lines, problem);

    if (status == TextFileStatus::unreadable)
    {
        // Whatever the file holds is the user's; rewriting it from an empty
        // list would lose it. It is kept and the list lives in memory only.
        favoritesFileProblem = problem;
        juce::Logger::writeToLog ("Velmora Synth: the favourites file " + file.getFullPathName() +
                                  " was not read because " + problem +
                                  "; it is kept as it is, and favourites changed now are not "
                                  "saved into it");
    }

    if (status != TextFileStatus::read)
        return;

    // Duplicates are found through a hashed set: a long file must not cost a
    // comparison of every pair of lines.
    std::unordered_set<juce::String> seen;
    seen.reserve ((size_t) lines.size());
    favoriteIds.reserve ((size_t) lines.size());

    for (auto line : lines)
    {
        line = line.trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        if (!line.startsWith (kFactoryPrefix) && !line.startsWith (kUserPrefix))
            continue;

        if (seen.insert (line).second)
            favoriteIds.push_back (line);
    }
}

void PresetLibrary::saveFavorites()
{
    saveFavoritesFile();
}

bool PresetLibrary::saveFavoritesFile()
{
    std::vector<juce::String> kept;
    std::set<juce::String> seen;
    std::set<juce::String> userNames;

    for (const auto& preset : userPresets)
        userNames.insert (preset.name);

    for (const auto& id : favoriteIds)
    {
        bool keep = false;

        if (id.startsWith (kFactoryPrefix))
        {
            keep = isFactoryIndex (readLeadingInt (id.substring (kFactoryPrefix.length())));
        }
        else if (id.startsWith (kUserPrefix))
        {
            keep = userNames.count (id.substring (kUserPrefix.length())) > 0;
        }

        if (keep && seen.insert (id).second)
            kept.push_back (id);
    }

    favoriteIds = std::move (kept);

    const auto file = getFavoritesFile();

    // A file that is there but could not be read is never replaced by the
    // part of it this session knows: the stars live in memory only.
    if (favoritesFileProblem.isNotEmpty())
    {
        juce::Logger::writeToLog ("Velmora Synth: favourites not saved; " + file.getFullPathName() +
                                  " is kept because " + favoritesFileProblem);
        return true;
    }

    // Joined in one pass: appending to one string id by id copies it each time.
    juce::StringArray lines;
    lines.ensureStorageAllocated ((int) favoriteIds.size());

    for (const auto& id : favoriteIds)
        lines.add (id);

    const auto text = favoriteIds.empty() ? juce::String() : lines.joinIntoString ("\n") + "\n";
    return file.getParentDirectory().createDirectory().wasOk() && replaceTextFile (file, text);
}

juce::String PresetLibrary::getFavoriteIdForIndex (int index) const
{
    if (index < 0 || index >= getNumPresets())
        return {};

    if (index >= kNumFactoryPresets)
        return kUserPrefix + userPresets[(size_t) (index - kNumFactoryPresets)].name;

    return kFactoryPrefix + juce::String (index);
}

bool PresetLibrary::isFavorite (int index) const
{
    const auto id = getFavoriteIdForIndex (index);
    return id.isNotEmpty() && contains (favoriteIds, id);
}

void PresetLibrary::toggleFavorite (int index)
{
    const auto id = getFavoriteIdForIndex (index);

    if (id.isEmpty())
        return;

    // A star that cannot be written is not given: the list in memory stays as
    // it was, so that it agrees with the file and with the next session.
    auto before = favoriteIds;
    const auto it = std::find (favoriteIds.begin(), favoriteIds.end(), id);

    if (it == favoriteIds.end())
        favoriteIds.push_back (id);
    else
        favoriteIds.erase (it);

    if (!saveFavoritesFile())
        favoriteIds = std::move (before);
}

std::vector<int> PresetLibrary::getFavoriteIndices() const
{
    std::vector<int> result;
    std::vector<bool> added ((size_t) getNumPresets(), false);
    const auto userPositions = firstPositionsByName (userPresets);

    for (const auto& id : favoriteIds)
    {
        int index = -1;

        if (id.startsWith (kFactoryPrefix))
        {
            const int i = readLeadingInt (id.substring (kFactoryPrefix.length()));

            if (isFactoryIndex (i))
                index = i;
        }
        else if (id.startsWith (kUserPrefix))
        {
            const auto found = userPositions.find (id.substring (kUserPrefix.length()));

            if (found != userPositions.end())
                index = kNumFactoryPresets + found->second;
        }

        if (index >= 0 && !added[(size_t) index])
        {
            added[(size_t) index] = true;
            result.push_back (index);
        }
    }

    return result;
}
} // namespace presets
