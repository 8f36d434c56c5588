#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A combo box whose right-click (or Ctrl-click) opens a context menu through
// onContextMenu; a left click opens its list as usual.
class ContextComboBox : public juce::ComboBox
{
public:
    std::function<void()> onContextMenu;

    void mouseDown (const juce::MouseEvent& e) override;
};
