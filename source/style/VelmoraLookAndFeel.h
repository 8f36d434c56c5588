#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's dark style: text buttons, combo boxes and their menus, labels and
// rotary sliders drawn in the palette. Everything not overridden here is drawn by
// LookAndFeel_V4 with its dark scheme and the colour settings of the constructor.
//
// Label fonts: a label's own font wins, except for labels that carry no font of
// their own, which get the 11-high plain font. "No font of their own" means either
// the text part that a Slider or a ComboBox makes for itself (value read-outs, the
// combo text; JUCE gives those a font, but their owner never chose one), or a label
// whose font is still the one every juce::Label starts with.
class VelmoraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VelmoraLookAndFeel();
    ~VelmoraLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraLookAndFeel)
};
