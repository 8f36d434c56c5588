#pragma once

#include "editor/BrowserListBox.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset browser's column of categories (PresetFilter::categories()): a
// click chooses one, the chosen one is highlighted.
class PresetCategoryList : public juce::Component, private juce::ListBoxModel
{
public:
    PresetCategoryList();

    static constexpr int kRowHeight = 26;

    std::function<void (const juce::String& category)> onCategoryChosen;

    // Highlights the category without calling onCategoryChosen.
    void setCategory (const juce::String& category);
    juce::String getCategory() const;

    juce::ListBox& getListBox() noexcept { return listBox; }

    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    BrowserListBox listBox;
};
