#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// A host's program change, held back for a moment before it is carried out.
//
// A VST3 host may set the program it saved just before it restores the state
// saved with it (Ardour 7 does, at session load). Carried out at once, the
// program's values would be reported to the host as changes, and the host
// hands those back to the plug-in after the restore, over the restored sound
// and its edits. Held back, the restore cancels the program change, so the
// state wins; otherwise the change is carried out on the message thread once
// the delay has passed, or at once when the state is asked for.
class DeferredProgramChange : private juce::Timer
{
public:
    // apply is called with the program to carry out, on the thread that
    // carries it out (the message thread, or whoever asks for the state).
    explicit DeferredProgramChange (std::function<void (int)> apply);
    ~DeferredProgramChange() override;

    // How long a program change waits for a restore that cancels it.
    static constexpr int kDelayMs = 50;

    // Replaces any program still waiting.
    void request (int program);
    // The program waiting, or -1.
    int pending() const { return waiting.load(); }
    // Drops the program waiting (a restored state wins over it).
    void cancel();
    // Carries out the program waiting now, if there is one.
    void applyNow();

private:
    void timerCallback() override;

    std::function<void (int)> apply;
    std::atomic<int> waiting { -1 };
};
