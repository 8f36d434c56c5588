#pragma once

#include "standalone/StandaloneSettings.h"
#include "standalone/StandaloneWindow.h"

// Writes the standalone's settings file (the plug-in state, the audio device
// set-up and the window's place) shortly after they change, so that a session
// ended by a crash, a kill or a logout keeps its changes. JUCE's wrapper
// itself writes them only on a clean quit.
//
// Runs on the message thread only: a timer compares the plug-in state and the
// window's place with what it saw last, and the audio device manager reports
// its own changes. A save follows once nothing has changed for quietMs, or
// after at most maxDelayMs of continuous changes.
class SettingsAutosave : private juce::Timer, private juce::ChangeListener
{
public:
    SettingsAutosave (juce::StandaloneFilterWindow& window, StandaloneSettings& settings,
                      int quietMs = 1500, int maxDelayMs = 10000);
    ~SettingsAutosave() override;

    // Puts the current state, device set-up and window place into the settings
    // and writes the file if anything differs from it.
    void saveNow();

private:
    static constexpr int kPollMs = 250;

    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void noteChange();
    juce::MemoryBlock currentState() const;

    juce::StandaloneFilterWindow& window;
    StandaloneSettings& settings;
    const int quietMs;
    const int maxDelayMs;

    juce::MemoryBlock lastState;
    juce::Point<int> lastPosition;
    bool pending = false;
    juce::uint32 firstChangeMs = 0;
    juce::uint32 lastChangeMs = 0;

    JUCE_DECLARE_NON_COPYABLE (SettingsAutosave)
};
