#include "processor/PluginProcessor.h"

#include <algorithm>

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

    const auto file = getFavoritesFile();

    if (!file.existsAsFile())
        return;

    juce::StringArray lines;
    file.readLines (lines);

    for (auto line : lines)
    {
        line = line.trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        if (!line.startsWith (kFactoryPrefix) && !line.startsWith (kUserPrefix))
            continue;

        if (!contains (favoriteIds, line))
            favoriteIds.push_back (line);
    }
}

void FmSynthAudioProcessor::saveFavorites()
{
    std::vector<juce::String> kept;

    for (const auto& id : favoriteIds)
    {
        bool keep = false;

        if (id.startsWith (kFactoryPrefix))
        {
            keep = isFactoryIndex (id.substring (kFactoryPrefix.length()).getIntValue());
        }
        else if (id.startsWith (kUserPrefix))
        {
            const auto name = id.substring (kUserPrefix.length());
            keep = std::any_of (userPresets.begin(), userPresets.end(),
                                [&] (const UserPreset& p) { return p.name == name; });
        }

        if (keep && !contains (kept, id))
            kept.push_back (id);
    }

    favoriteIds = std::move (kept);

    juce::String text;

    for (const auto& id : favoriteIds)
        text << id << "\n";

    const auto file = getFavoritesFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\r\n");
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

    const auto it = std::find (favoriteIds.begin(), favoriteIds.end(), id);

    if (it == favoriteIds.end())
        favoriteIds.push_back (id);
    else
        favoriteIds.erase (it);

    saveFavorites();
}

std::vector<int> FmSynthAudioProcessor::getFavoriteIndices() const
{
    std::vector<int> result;

    for (const auto& id : favoriteIds)
    {
        int index = -1;

        if (id.startsWith (kFactoryPrefix))
        {
            const int i = id.substring (kFactoryPrefix.length()).getIntValue();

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
