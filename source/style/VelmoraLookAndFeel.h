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
    // Every menu window is watched so that what lay under it repaints when it closes.
    void preparePopupMenuWindow (juce::Component& newWindow) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Dialogs: every alert window made through this look-and-feel also draws with
    // it, on a dark panel with an accent outline and a small accent badge in place
    // of the framework's large icon.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3,
                                          juce::MessageBoxIconType iconType, int numButtons,
                                          juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    int getAlertWindowButtonHeight() override;

    // Text is never drawn smaller than this height (in the component's own units):
    // the editor sets it from its scale so that no text ends up below 8 screen
    // pixels. 0 (the default) leaves every font as it is.
    void setMinimumFontHeight (float height) noexcept { minimumFontHeight = height; }
    float getMinimumFontHeight() const noexcept { return minimumFontHeight; }
    juce::Font legible (juce::Font font) const;

    // The font a widget that draws its own text uses: the given height, raised to the
    // minimum of the component's look-and-feel when that is a VelmoraLookAndFeel.
    static juce::Font fontFor (const juce::Component& component, float height, bool bold = false);

    // Gives a window this look-and-feel and takes it back before the look-and-feel
    // goes, should the window still exist then.
    void adoptWindow (juce::Component& window);

    // The component IDs of the two scale buttons, whose "-" and "+" are drawn as
    // strokes sized from the button instead of as text.
    static constexpr const char* kSmallerButtonID = "smallerButton";
    static constexpr const char* kBiggerButtonID = "biggerButton";

private:
    void drawZoomGlyph (juce::Graphics&, juce::TextButton&, juce::Colour colour, bool plus);

    juce::Array<juce::Component::SafePointer<juce::Component>> adoptedWindows;
    float minimumFontHeight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraLookAndFeel)
};
