/*
 * Watches the window and the plug-in for changes and decides when they are written to the
 * settings. The timer and the device manager's callback both report to noteChange, which keeps the
 * times of the first and the latest unsaved change; timerCallback compares these with the two
 * delays and calls saveNow.
 */
#include "standalone/SettingsAutosave.h"

SettingsAutosave::SettingsAutosave (juce::StandaloneFilterWindow& w, StandaloneSettings& s,
                                    int quiet, int maxDelay)
    : window (w)
    , settings (s)
    , quietMs (quiet)
    , maxDelayMs (maxDelay)
{
    // Taken before the timer starts, so that the state found at start-up does not count as a
    // change.
    lastState = currentState();
    lastPosition = window.getPosition();
    window.getDeviceManager().addChangeListener (this);
    startTimer (kPollMs);
}

SettingsAutosave::~SettingsAutosave()
{
    stopTimer();
    window.getDeviceManager().removeChangeListener (this);
}

juce::MemoryBlock SettingsAutosave::currentState() const
{
    juce::MemoryBlock state;

    // "Reset to default state" replaces the processor, so it is looked up each time.
    if (auto* processor = window.getAudioProcessor())
        processor->getStateInformation (state);

    return state;
}

void SettingsAutosave::noteChange()
{
    const auto now = juce::Time::getMillisecondCounter();

    // The first time stays put until a save, while the last one moves with each change.
    if (!pending)
        firstChangeMs = now;

    pending = true;
    lastChangeMs = now;
}

void SettingsAutosave::changeListenerCallback (juce::ChangeBroadcaster*)
{
    noteChange();
}

void SettingsAutosave::timerCallback()
{
    auto state = currentState();

    if (state != lastState)
    {
        lastState = std::move (state);
        noteChange();
    }

    if (window.getPosition() != lastPosition)
    {
        lastPosition = window.getPosition();
        noteChange();
    }

    if (!pending)
        return;

    const auto now = juce::Time::getMillisecondCounter();

    // With the default delays, a change every 500 ms never leaves 1500 ms of quiet, so the save
    // comes 10000 ms after the first one. Unsigned subtraction stays right when the millisecond
    // counter wraps to zero.
    if (now - lastChangeMs >= (juce::uint32) quietMs ||
        now - firstChangeMs >= (juce::uint32) maxDelayMs)
        saveNow();
}

void SettingsAutosave::saveNow()
{
    pending = false;

    if (auto* holder = window.getPluginHolder())
    {
        holder->savePluginState();
        holder->saveAudioDeviceState();
    }

    // The same keys the window writes when it closes.
    settings.getProperties().setValue ("windowX", window.getX());
    settings.getProperties().setValue ("windowY", window.getY());
    settings.save();
}
