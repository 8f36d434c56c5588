#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A combo box whose right-click (or Ctrl-click) opens a context menu through
// onContextMenu; a left click opens its list as usual.
class ContextComboBox : public juce::ComboBox
{
public:
    std::function<void()> onContextMenu;

    // Asked first on a plain (left) click; returning true takes the click, which then
    // neither moves the value nor opens the list (a click that cancels a MIDI learn).
    std::function<bool()> onPlainClick;

    // When set, the tooltip is asked for each time it is shown (it may change, as
    // with a learned MIDI controller); otherwise the tooltip set with setTooltip.
    std::function<juce::String()> tooltipSource;
    juce::String getTooltip() override;

    void mouseDown (const juce::MouseEvent& e) override;
};
