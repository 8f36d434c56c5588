#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Marks the control that MIDI learn waits for: an accent frame round the control
// and its name, with "Move a MIDI controller" over the name, until a controller
// moves or the learn is cancelled. Clicks pass through it to the control.
class LearnHighlight : public juce::Component
{
public:
    LearnHighlight();

    // The height of the name row at the top, where the caption goes.
    void setCaptionHeight (int height);

    static juce::String captionText() { return "Move a MIDI controller"; }

    void paint (juce::Graphics&) override;

private:
    int captionHeight = 18;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnHighlight)
};
