#pragma once

#include "presets/PresetLibrary.h"

#include <vector>

// What the preset browser lists: its category column (the bank's seven
// categories in bank order, then "User", "Favourites" and "All") and the
// presets that match a category and a search text, in menu order (the factory
// presets grouped by category, then the user presets).
class PresetFilter
{
public:
    static const juce::StringArray& categories();
    static const juce::String kUser;
    static const juce::String kFavourites;
    static const juce::String kAll;

    // Every preset index in the menu's order: the factory presets grouped by
    // category, in the order the categories first occur in the bank, then the
    // user presets.
    static std::vector<int> menuOrder (const presets::PresetLibrary& library);

    // The words of search (case-insensitive) must each appear in the preset's
    // name or its category ("User" for user presets).
    static std::vector<int> matching (const presets::PresetLibrary& library,
                                      const juce::String& category, const juce::String& search);

    static juce::String nameOf (const presets::PresetLibrary& library, int index);
    static juce::String categoryOf (const presets::PresetLibrary& library, int index);
};
