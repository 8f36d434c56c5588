/*
 * Checks both directions of the bridge between the keyboard state and the MIDI stream. Notes set
 * on the keyboard state wait in a queue until mergeOnScreenNotes puts them ahead of the host's
 * events. Host notes pass through processBlock and reach the keyboard state when relayHostNotes
 * runs. Both directions share that one state, so the last test also checks that relayed notes do
 * not return as on-screen ones.
 */
#include "support/ProcessorHarness.h"
#include "widgets/VelmoraKeyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Holds no third MIDI byte, so comparisons ignore velocity and controller values.
struct Event
{
    int sample;
    juce::uint8 status, data1;

    bool operator== (const Event& o) const
    {
        return sample == o.sample && status == o.status && data1 == o.data1;
    }
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> events;

    for (const auto m : midi)
        events.push_back (
            { m.samplePosition, m.data[0], m.numBytes > 1 ? m.data[1] : (juce::uint8) 0 });

    return events;
}
} // namespace

TEST (KeyboardMidiBridge, OnScreenNotesGoFirstAndTheHostEventsFollowInOrder)
{
    ProcessorHarness h;
    auto& bridge = h.processor->getKeyboardBridge();

    juce::MidiBuffer host;
    EXPECT_EQ (&bridge.mergeOnScreenNotes (host), &host) << "nothing waiting: the host's buffer";

    host.addEvent (juce::MidiMessage::noteOn (2, 50, 0.5f), 5);
    host.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 100);
    host.addEvent (juce::MidiMessage::noteOff (2, 50), 300);

    h.processor->getKeyboardState().noteOn (1, 64, 1.0f);
    h.processor->getKeyboardState().noteOff (1, 64, 0.0f);

    const auto& merged = bridge.mergeOnScreenNotes (host);
    ASSERT_NE (&merged, &host);
    // The low four bits of the status are the channel less one: the host's note-on for channel 2
    // is 0x90 + 1 = 0x91.
    const std::vector<Event> expected {
        { 0, 0x90, 64 }, { 0, 0x80, 64 }, { 5, 0x91, 50 }, { 100, 0xb0, 1 }, { 300, 0x81, 50 }
    };
    EXPECT_EQ (eventsOf (merged), expected);
    EXPECT_EQ (&bridge.mergeOnScreenNotes (host), &host) << "each note is delivered once";
}

TEST (KeyboardMidiBridge, AFullQueueDropsNotesAndTheRestStillArrive)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    const int pressed = KeyboardMidiBridge::kQueueSize + 500;

    // The remainder keeps notes within 0..127; keys repeat without a release, and the final sum
    // needs each press counted all the same.
    for (int i = 0; i < pressed; ++i)
        p.getKeyboardState().noteOn (1, i % 128, 0.5f);

    EXPECT_GT (p.getKeyboardBridge().getDroppedOnScreenEvents(), 0);

    juce::MidiBuffer host;
    int delivered = 0;

    // The host buffer stays empty, so the events counted here are on-screen notes alone.
    for (int block = 0; block < 10; ++block)
        delivered += (int) eventsOf (p.getKeyboardBridge().mergeOnScreenNotes (host)).size();

    EXPECT_EQ (delivered + p.getKeyboardBridge().getDroppedOnScreenEvents(), pressed);
}

// Host notes reach the keyboard state (and so the keys' lights) only through
// the relay on the message thread, and are never played a second time.
TEST (KeyboardMidiBridge, HostNotesLightTheKeysThroughTheRelayAndAreNotReplayed)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;
    VelmoraKeyboard keyboard (p.getKeyboardState());
    p.getKeyboardBridge().startRelaying();

    struct Step
    {
        const char* what;
        juce::MidiMessage message;
        bool held60, held67;
    };

    // The rows build on each other: 60 goes down on channel 3 and 67 on channel 1, so the third
    // row frees only 60 and the last frees 67.
    const Step steps[] = {
        { "note on, channel 3", juce::MidiMessage::noteOn (3, 60, 0.7f), true, false },
        { "second note", juce::MidiMessage::noteOn (1, 67, 1.0f), true, true },
        { "note off", juce::MidiMessage::noteOff (3, 60), false, true },
        { "all notes off", juce::MidiMessage::allNotesOff (1), false, false },
    };

    juce::AudioBuffer<float> buffer (2, 256);

    for (const auto& step : steps)
    {
        juce::MidiBuffer host;
        host.addEvent (step.message, 17);
        p.processBlock (buffer, host);

        p.getKeyboardBridge().relayHostNotes();
        EXPECT_EQ (keyboard.isKeyHeld (60), step.held60) << step.what;
        EXPECT_EQ (keyboard.isKeyHeld (67), step.held67) << step.what;
        // The mask 0xffff covers all 16 channels, so the note on channel 3 is found too.
        EXPECT_EQ (p.getKeyboardState().isNoteOnForChannels (0xffff, 60), step.held60) << step.what;

        juce::MidiBuffer empty;
        // Getting the same buffer back means that nothing was queued by the relay's change to the
        // keyboard state.
        EXPECT_EQ (&p.getKeyboardBridge().mergeOnScreenNotes (empty), &empty)
            << step.what << ": a relayed note came back to the audio thread";
    }

    EXPECT_EQ (p.getKeyboardBridge().getDroppedHostEvents(), 0);
}
