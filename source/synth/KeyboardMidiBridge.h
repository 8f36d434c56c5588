#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

// Carries notes between the on-screen keyboard's state and the audio thread
// without a lock on the audio side.
//
// On-screen notes: the bridge listens to the keyboard state. Its listener runs
// under the state's own lock (so there is one producer at a time) and pushes each
// note into a fixed-size queue; the audio thread moves them into a MIDI buffer
// reserved in prepare(), in front of the host's events of the block.
//
// Host notes: the audio thread pushes the host's note events into a second
// fixed-size queue; on the message thread relayHostNotes() feeds them into the
// keyboard state, whose listeners (the keyboard's lights) then follow what plays.
// Those relayed notes are not sent back to the audio thread.
//
// When a queue is full the newest events are dropped and counted, never waited for.
class KeyboardMidiBridge : public juce::MidiKeyboardState::Listener, private juce::Timer
{
public:
    explicit KeyboardMidiBridge (juce::MidiKeyboardState& state);
    ~KeyboardMidiBridge() override;

    static constexpr int kQueueSize = 2048;
    static constexpr int kMergedBufferBytes = 65536;

    // Message thread, before rendering: reserves the merged buffer.
    void prepare();

    // Audio thread. Returns hostMidi itself when no on-screen note is waiting,
    // otherwise the bridge's own buffer: the waiting notes at sample 0 followed by
    // every host event. Notes that do not fit in the reserved buffer wait for a
    // later block.
    const juce::MidiBuffer& mergeOnScreenNotes (const juce::MidiBuffer& hostMidi);

    // Audio thread: queues the host's note on, note off and all-notes-off events
    // for relayHostNotes().
    void publishHostNotes (const juce::MidiBuffer& hostMidi) noexcept;

    // Message thread: feeds the queued host notes into the keyboard state.
    void relayHostNotes();
    // Calls relayHostNotes() 60 times a second from now on, after dropping what
    // was queued before (nobody watched the keys until now).
    void startRelaying();

    // Events dropped because a queue was full.
    int getDroppedOnScreenEvents() const noexcept { return droppedOnScreen.load(); }
    int getDroppedHostEvents() const noexcept { return droppedHost.load(); }

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber,
                       float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber,
                        float velocity) override;

private:
    struct ShortMessage
    {
        std::uint8_t bytes[3];
    };

    struct Queue
    {
        juce::AbstractFifo fifo { kQueueSize };
        std::array<ShortMessage, (size_t) kQueueSize> slots {};

        bool push (const ShortMessage& m) noexcept;
        bool pop (ShortMessage& m) noexcept;
        void discardAll() noexcept;
    };

    void timerCallback() override;
    void pushOnScreen (const juce::MidiMessage& m) noexcept;

    juce::MidiKeyboardState& state;
    Queue onScreen;
    Queue host;
    juce::MidiBuffer merged;
    juce::MidiBuffer relayBuffer;
    std::atomic<std::thread::id> relayingThread {};
    std::atomic<int> droppedOnScreen { 0 };
    std::atomic<int> droppedHost { 0 };

    JUCE_DECLARE_NON_COPYABLE (KeyboardMidiBridge)
};
