/*
 * Calls a function at a set period from one of two clocks, with the timer's running state telling
 * which is in charge. chooseClock picks one on start and when the component's parent hierarchy
 * changes. On the display clock, onVBlank adds up elapsed time in owed and pays it out in whole
 * periods.
 */
#include "widgets/FrameTicker.h"

namespace
{
constexpr int kMaxCatchUpTicks = 3;
}

FrameTicker::FrameTicker (juce::Component& c, std::function<void()> onTick)
    : component (c)
    , tick (std::move (onTick))
    , vBlank (&c, [this] { onVBlank(); })
{
    component.addComponentListener (this);
}

FrameTicker::~FrameTicker()
{
    stopTimer();
    component.removeComponentListener (this);
}

void FrameTicker::start (int newPeriodMs)
{
    newPeriodMs = juce::jmax (1, newPeriodMs);

    // Repeating the current period keeps the time already owed.
    if (newPeriodMs == periodMs)
        return;

    periodMs = newPeriodMs;
    lastTime = juce::Time::getMillisecondCounterHiRes();
    owed = 0.0;
    chooseClock();
}

void FrameTicker::stop()
{
    // A period of 0 is the stopped state, which also silences onVBlank.
    periodMs = 0;
    stopTimer();
}

void FrameTicker::chooseClock()
{
    if (!isRunning())
        return;

    if (component.getPeer() != nullptr)
        stopTimer();
    else
        startTimer (periodMs);
}

void FrameTicker::componentParentHierarchyChanged (juce::Component&)
{
    chooseClock();
}

void FrameTicker::timerCallback()
{
    if (component.getPeer() != nullptr)
    {
        // Now in a window: the display takes over.
        stopTimer();
        lastTime = juce::Time::getMillisecondCounterHiRes();
        owed = 0.0;
    }

    if (tick)
        tick();
}

void FrameTicker::onVBlank()
{
    if (!isRunning() || isTimerRunning())
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();
    // With a period of 16, a stall of 100 ms is capped at 48: three ticks, the rest dropped.
    owed = juce::jmin (owed + (now - lastTime), (double) (kMaxCatchUpTicks * periodMs));
    lastTime = now;

    // A tick may stop or restart the ticker; the loop ends as soon as it does.
    for (int n = 0; n < kMaxCatchUpTicks && owed >= (double) periodMs && isDrivenByDisplay(); ++n)
    {
        owed -= (double) periodMs;

        if (tick)
            tick();
    }
}
