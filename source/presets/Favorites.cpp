#include "presets/TextFiles.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <set>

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
    return i >= 0 && i < FmSynthAudioProcessor::kNumFactoryPresets;
}
} // namespace

void FmSynthAudioProcessor::loadFavorites()
{
    favoriteIds.clear();

    juce::StringArray lines;

    if (!presets::readTextFileLines (getFavoritesFile(), lines))
        return;

    // Duplicates are found through a sorted set: a long file must not cost a
    // comparison of every pair of lines.
    std::set<juce::String> seen;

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

void FmSynthAudioProcessor::saveFavorites()
{
    saveFavoritesFile();
}

bool FmSynthAudioProcessor::saveFavoritesFile()
{
    std::vector<juce::String> kept;
    std::set<juce::String> seen;

    for (const auto& id : favoriteIds)
    {
        bool keep = false;

        if (id.startsWith (kFactoryPrefix))
        {
            keep =
                isFactoryIndex (presets::readLeadingInt (id.substring (kFactoryPrefix.length())));
        }
        else if (id.startsWith (kUserPrefix))
        {
            const auto name = id.substring (kUserPrefix.length());
            keep = std::any_of (userPresets.begin(), userPresets.end(),
                                [&] (const UserPreset& p) { return p.name == name; });
        }

        if (keep && seen.insert (id).second)
            kept.push_back (id);
    }

    favoriteIds = std::move (kept);

    juce::String text;

    for (const auto& id : favoriteIds)
        text << id << "\n";

    const auto file = getFavoritesFile();
    return file.getParentDirectory().createDirectory().wasOk() &&
           presets::replaceTextFile (file, text);
}

juce::String FmSynthAudioProcessor::getFavoriteIdForIndex (int index) const
{
    if (index < 0 || index >= getNumPresets())
        return {};

    if (index >= kNumFactoryPresets)
        return kUserPrefix + userPresets[(size_t) (index - kNumFactoryPresets)].name;

    return kFactoryPrefix + juce::String (index);
}

bool FmSynthAudioProcessor::isFavorite (int index) const
{
    const auto id = getFavoriteIdForIndex (index);
    return id.isNotEmpty() && contains (favoriteIds, id);
}

void FmSynthAudioProcessor::toggleFavorite (int index)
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

std::vector<int> FmSynthAudioProcessor::getFavoriteIndices() const
{
    std::vector<int> result;

    for (const auto& id : favoriteIds)
    {
        int index = -1;

        if (id.startsWith (kFactoryPrefix))
        {
            const int i = presets::readLeadingInt (id.substring (kFactoryPrefix.length()));

            if (isFactoryIndex (i))
                index = i;
        }
        else if (id.startsWith (kUserPrefix))
        {
            const auto name = id.substring (kUserPrefix.length());

            for (size_t i = 0; i < userPresets.size(); ++i)
            {
                if (userPresets[i].name == name)
                {
                    index = kNumFactoryPresets + (int) i;
                    break;
                }
            }
        }

        if (index >= 0 && std::find (result.begin(), result.end(), index) == result.end())
            result.push_back (index);
    }

    return result;
}
