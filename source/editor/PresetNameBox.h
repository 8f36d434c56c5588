#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset menu of the preset bar. While onNameClicked is set, a click on the
// preset's name calls it instead of opening the menu; the arrow at the right
// end (a square as tall as the box) and the keyboard still open the menu.
class PresetNameBox : public juce::ComboBox
{
public:
    std::function<void()> onNameClicked;

    // Whether a point (in the box's coordinates) lies on the name, left of the arrow.
    bool isOnName (juce::Point<int> position) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool namePressed = false;
};
