#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls a function on the message thread about every periodMs while started. While
// its component is in a window it ticks on that window's vertical blanks, which
// wake the message thread anyway, so it adds no wake-ups of its own and its
// repaints are painted in the same pass. Without a window (off screen, in tests)
// it falls back to a timer. Ticks are counted from elapsed time, so the rate does
// not depend on the display's refresh rate; after a stall it catches up by at
// most a few ticks.
class FrameTicker : private juce::Timer, private juce::ComponentListener
{
public:
    FrameTicker (juce::Component& component, std::function<void()> onTick);
    ~FrameTicker() override;

    void start (int periodMs);
    void stop();
    bool isRunning() const noexcept { return periodMs > 0; }
    int getPeriodMs() const noexcept { return periodMs; }

    // True while the ticks come from the display rather than from a timer.
    bool isDrivenByDisplay() const noexcept { return isRunning() && !isTimerRunning(); }

private:
    void timerCallback() override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void onVBlank();
    void chooseClock();

    juce::Component& component;
    std::function<void()> tick;
    juce::VBlankAttachment vBlank;
    int periodMs = 0;
    double lastTime = 0.0;
    double owed = 0.0;

    JUCE_DECLARE_NON_COPYABLE (FrameTicker)
};
