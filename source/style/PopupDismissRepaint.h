#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Repaints what lay under a pop-up menu's window once the menu has closed. Without
// a compositor the window system asks the window below to redraw the uncovered
// area; when that request is lost, the closed menu stays drawn over the panel until
// something else repaints there. One watcher per menu window, gone with it.
class PopupDismissRepaint : private juce::ComponentListener
{
public:
    // Starts watching a menu window that was just created.
    static void watch (juce::Component& menuWindow);

    // Repaints the part of every other window on the screen that lies under the
    // screen area, now and once more shortly after (the window system may still be
    // unmapping the menu when it goes).
    static void repaintUnder (juce::Rectangle<int> screenArea, const juce::Component* except);

private:
    explicit PopupDismissRepaint (juce::Component& menuWindow);
    ~PopupDismissRepaint() override;

    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component& window;
    juce::Rectangle<int> screenBounds;

    JUCE_DECLARE_NON_COPYABLE (PopupDismissRepaint)
};
