#pragma once

#include "editor/PresetBrowserList.h"
#include "editor/PresetCategoryList.h"
#include "editor/SimilarPresetsList.h"
#include "presets/PresetLibrary.h"
#include "similarity/UserTimbreCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The preset browser, laid over the control panel: the categories, a search
// field that filters as you type, the matching presets with their stars, and
// "more like this" for the preset under the cursor (the eight nearest presets
// by measured timbre, factory and user alike).
//
// Keys: Up and Down move the cursor, Return recalls the preset under it,
// Escape closes, anything typed goes into the search field. A click on a row
// recalls it through the recall callback (the preset bar's undoable recall),
// a click on its star toggles the favourite. While open, a 10 Hz timer follows
// the current preset and the favourites, and twice a second the user presets,
// which can change behind the browser's back (the menu, "<" and ">", undo, a
// save); once a second it has the library read what another instance changed.
//
// Child IDs: "browserSearch", "browserClose", "browserCategories",
// "browserList", "similarList"; the browser itself is "presetBrowser".
class PresetBrowser : public juce::Component, private juce::KeyListener, private juce::Timer
{
public:
    PresetBrowser (presets::PresetLibrary& library, std::function<void (int index)> recall);
    ~PresetBrowser() override;

    // Where the browser lies on the panel.
    static constexpr int kX = 20;
    static constexpr int kY = 62;
    static constexpr int kWidth = 984;
    static constexpr int kHeight = 560;
    static constexpr int kNumSimilar = 8;

    // Runs after a star was toggled here, or the library read what another
    // instance changed (the preset bar refreshes its menu and star).
    std::function<void()> onFavoritesChanged;
    // Runs after the browser closed itself (Escape, the close button).
    std::function<void()> onClosed;

    void open();
    void close();

    void setCategory (const juce::String& category);
    juce::String getCategory() const { return categories.getCategory(); }
    void setSearchText (const juce::String& text);

    // Filters the presets again (after the category, the search text, the user
    // presets or the favourites changed).
    void refreshList();

    // Up, Down, Page Up, Page Down, Return and Escape; a printed character goes
    // into the search field. True when the key was used.
    bool handleKey (const juce::KeyPress& key);

    // Recalls a preset, or toggles its star, as a click on its row does.
    void recall (int index);
    void toggleFavorite (int index);

    // Has every user preset measured (or its cached features read) in the
    // background; the browser does it when it opens and the panel after a save.
    void measureUserPresets();

    // The features of the user presets, measured in the background.
    similarity::UserTimbreCache& getTimbreCache() noexcept { return timbreCache; }

    juce::TextEditor& getSearchField() noexcept { return searchField; }
    PresetBrowserList& getList() noexcept { return list; }
    SimilarPresetsList& getSimilarList() noexcept { return similar; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;

    void focusSearchField();
    // "More like this" for the cursor's preset, or the current one.
    void updateSimilar();
    // A hash of the user presets' names and values: what changed behind the browser.

    presets::PresetLibrary& library;
    std::function<void (int index)> recallPreset;
    similarity::UserTimbreCache timbreCache;

    juce::Label title;
    juce::TextEditor searchField;
    juce::Label countLabel;
    juce::TextButton closeButton;
    PresetCategoryList categories;
    PresetBrowserList list;
    SimilarPresetsList similar;

    int lastCurrent = -2;
    std::uint64_t lastUserPresets = 0; // the library's user preset generation shown
    int ticks = 0;
    std::vector<juce::String> lastFavorites;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
