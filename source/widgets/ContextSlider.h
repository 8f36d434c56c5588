#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider whose right-click (or Ctrl-click) opens a context menu through
// onContextMenu instead of moving the value.
class ContextSlider : public juce::Slider
{
public:
    std::function<void()> onContextMenu;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool menuClick = false;
};
