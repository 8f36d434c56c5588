#pragma once

#include "editor/BrowserListBox.h"
#include "presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The preset browser's list: the matching presets, each with its star, name and
// category. The cursor (the selected row) moves with Up and Down or a click and
// is kept in view; the current preset is drawn in the accent colour. A click on
// the star toggles the favourite, a click elsewhere on a row recalls it.
class PresetBrowserList : public juce::Component, private juce::ListBoxModel
{
public:
    explicit PresetBrowserList (presets::PresetLibrary& library);

    static constexpr int kRowHeight = 24;
    static constexpr int kStarWidth = 28;

    std::function<void (int index)> onRecall;
    std::function<void (int index)> onStarClicked;
    std::function<void (int index)> onCursorMoved;

    // The preset indexes to list, in order. The cursor stays on its preset when
    // that is still listed, else it goes to the current preset, else to the top.
    void setPresets (std::vector<int> indexes);
    const std::vector<int>& getPresets() const noexcept { return shown; }

    // Puts the cursor on the preset's row (scrolled into view); a preset that is
    // not listed leaves no cursor. Does not call onCursorMoved.
    void setCursorPreset (int index);
    int getCursorPreset() const;
    // Moves the cursor by rows, stopping at either end; from no cursor, Down
    // starts at the top and Up at the bottom.
    void moveCursor (int rows);

    // The row the preset is listed in, or -1.
    int rowOf (int index) const;

    juce::ListBox& getListBox() noexcept { return listBox; }

    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

    presets::PresetLibrary& library;
    BrowserListBox listBox;
    std::vector<int> shown;
    bool settingCursor = false;
};
