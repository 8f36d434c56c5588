#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Section headings: the text (no change notification), 11-high bold, the heading
// grey, centred-left.
void styleHeading (juce::Label& label, const juce::String& text);

// Sub-headings inside a section: as styleHeading, 10-high bold.
void styleSubLabel (juce::Label& label, const juce::String& text);
