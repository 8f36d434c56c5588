/*
 * Sets up a transparent, borderless list box with a given row height and paints the highlight for
 * a chosen row.
 */
#include "editor/BrowserListBox.h"

#include "style/Palette.h"

BrowserListBox::BrowserListBox (int rowHeight)
{
    setRowHeight (rowHeight);
    setWantsKeyboardFocus (false);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setOutlineThickness (0);
}

void BrowserListBox::paintPresetRowHighlight (juce::Graphics& g, int width, int height)
{
    g.setColour (palette::kAccentWash);
    // Leaves one pixel free on every side: a 200 by 24 row gets a 198 by 22 highlight.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 4.0f);
}
