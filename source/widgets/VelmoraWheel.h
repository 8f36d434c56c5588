#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A vertical performance wheel with its caption in a 16-pixel strip underneath.
// Bipolar (pitch bend): -1..1 with a small dead zone round the centre, springing
// back to 0 on release. Unipolar (modulation): 0..1, staying where it is left.
// Mouse moves are reported through onValueChange; values pushed in from outside
// through setDisplayValue are only shown.
class VelmoraWheel : public juce::Component, public juce::SettableTooltipClient
{
public:
    VelmoraWheel (const juce::String& labelText, bool bipolar);
    ~VelmoraWheel() override;

    // Called with each value set by the mouse, and with 0 when a bipolar wheel
    // springs back.
    std::function<void (float)> onValueChange;

    // Shows v, clamped to the wheel's range. Ignored while the user drags the wheel;
    // repaints only when the shown value moves by more than 0.001. Never reports.
    void setDisplayValue (float v);

    // Maps a point (component coordinates) to a value, shows it and reports it.
    void setValueFromMouse (juce::Point<float> p);

    float getValue() const noexcept { return currentValue; }
    bool isBipolar() const noexcept { return bipolar; }
    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    static constexpr int kLabelStripHeight = 16;

private:
    void showAndReport (float value);

    juce::String labelText;
    bool bipolar;
    float currentValue = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraWheel)
};
