#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The list box of the preset browser's columns (categories, presets, "more like this"):
// fixed-height rows on the browser's own background, no outline, and no keyboard focus,
// since the browser takes the keys for all of its lists. The owner sets itself as the
// model once it is constructed.
class BrowserListBox : public juce::ListBox
{
public:
    explicit BrowserListBox (int rowHeight);

    // The highlight behind the chosen row of a preset list, for paintListBoxItem.
    static void paintPresetRowHighlight (juce::Graphics& g, int width, int height);
};
