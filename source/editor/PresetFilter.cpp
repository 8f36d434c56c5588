/*
 * Answers which presets to list and what to call them, keeping no state but the category names,
 * built once. A preset index below kNumFactoryPresets points into the factory bank; from there on
 * it counts through the library's user presets. matching walks menuOrder and drops what fails the
 * category or the search, so its result keeps the menu's order.
 */
#include "editor/PresetFilter.h"

#include "presets/FactoryPresets.h"

const juce::String PresetFilter::kUser { "User" };
const juce::String PresetFilter::kFavourites { "Favourites" };
const juce::String PresetFilter::kAll { "All" };

const juce::StringArray& PresetFilter::categories()
{
    // Copies the three names above, so the first call must come after those static strings are
    // constructed, not from another file's static initialiser.
    static const juce::StringArray names = []
    {
        juce::StringArray list;

        for (const auto& preset : presets::kFactoryPresets)
            list.addIfNotAlreadyThere (preset.category);

        list.add (kUser);
        list.add (kFavourites);
        list.add (kAll);
        return list;
    }();

    return names;
}

juce::String PresetFilter::nameOf (const presets::PresetLibrary& library, int index)
{
    if (index >= 0 && index < presets::kNumFactoryPresets)
        return presets::kFactoryPresets[(size_t) index].name;

    // Index kNumFactoryPresets + 2 is user preset 2. A negative index wraps to a huge value here,
    // hence the separate test for it below; an index out of range gives an empty name.
    const auto user = (size_t) (index - presets::kNumFactoryPresets);
    return index >= 0 && user < library.getUserPresets().size()
               ? library.getUserPresets()[user].name
               : juce::String();
}

juce::String PresetFilter::categoryOf (const presets::PresetLibrary&, int index)
{
    if (index >= 0 && index < presets::kNumFactoryPresets)
        return presets::kFactoryPresets[(size_t) index].category;

    // Reached by any index outside the bank, so this does not tell whether a user preset exists.
    return kUser;
}

std::vector<int> PresetFilter::menuOrder (const presets::PresetLibrary& library)
{
    std::vector<int> order;
    order.reserve ((size_t) library.getNumPresets());

    // Bank categories A, B, A at 0, 1, 2 come out as 0, 2, 1.
    for (const auto& c : categories())
        for (int i = 0; i < presets::kNumFactoryPresets; ++i)
            if (c == presets::kFactoryPresets[(size_t) i].category)
                order.push_back (i);

    for (int i = presets::kNumFactoryPresets; i < library.getNumPresets(); ++i)
        order.push_back (i);

    return order;
}

std::vector<int> PresetFilter::matching (const presets::PresetLibrary& library,
                                         const juce::String& category, const juce::String& search)
{
    // An empty search gives no words, so all stays true below and the category alone decides.
    const auto words = juce::StringArray::fromTokens (search.toLowerCase(), " \t", "");
    std::vector<int> shown;

    for (int index : menuOrder (library))
    {
        const auto presetCategory = categoryOf (library, index);

        const bool inCategory =
            category == kAll || category.isEmpty() ||
            (category == kFavourites ? library.isFavorite (index) : category == presetCategory);

        if (!inCategory)
            continue;

        const auto name = nameOf (library, index).toLowerCase();
        const auto categoryText = presetCategory.toLowerCase();
        bool all = true;

        // Words match as substrings: "user br" finds the user presets with "br" in their name.
        for (const auto& w : words)
            all = all && (name.contains (w) || categoryText.contains (w));

        if (all)
            shown.push_back (index);
    }

    return shown;
}
