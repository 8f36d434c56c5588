/*
 * Moves three-byte MIDI messages both ways between a keyboard state and the audio thread through
 * two queues. One is filled by the keyboard listener and drained into the block's MIDI; the other
 * is filled from the host's MIDI and drained by a 60 Hz timer into the keyboard state. That replay
 * also calls this object's own listener, so relayingThread marks the replaying thread to keep its
 * notes from looping back.
 */
#include "synth/KeyboardMidiBridge.h"

bool KeyboardMidiBridge::Queue::push (const ShortMessage& m) noexcept
{
    const auto scope = fifo.write (1);

    // A full fifo grants no slot. AbstractFifo keeps one slot free, so 2048 slots hold 2047
    // events.
    if (scope.blockSize1 + scope.blockSize2 != 1)
        return false;

    slots[(size_t) (scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)] = m;
    return true;
}

bool KeyboardMidiBridge::Queue::pop (ShortMessage& m) noexcept
{
    const auto scope = fifo.read (1);

    if (scope.blockSize1 + scope.blockSize2 != 1)
        return false;

    // Copy before the scope ends: its destructor hands the slot back to the producer.
    m = slots[(size_t) (scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)];
    return true;
}

// Acts as the reader, so it belongs on the thread that pops.
void KeyboardMidiBridge::Queue::discardAll() noexcept
{
    const int ready = fifo.getNumReady();
    fifo.finishedRead (ready);
}

KeyboardMidiBridge::KeyboardMidiBridge (juce::MidiKeyboardState& s)
    : state (s)
{
    merged.ensureSize ((size_t) kMergedBufferBytes);
    state.addListener (this);
}

KeyboardMidiBridge::~KeyboardMidiBridge()
{
    stopTimer();
    state.removeListener (this);
}

void KeyboardMidiBridge::prepare()
{
    merged.clear();
    merged.ensureSize ((size_t) kMergedBufferBytes);
}

const juce::MidiBuffer& KeyboardMidiBridge::mergeOnScreenNotes (const juce::MidiBuffer& hostMidi)
{
    if (onScreen.fifo.getNumReady() == 0)
        return hostMidi;

    // Each event takes its sample position, its size and its bytes.
    constexpr int bytesPerEvent = (int) (sizeof (std::int32_t) + sizeof (std::uint16_t)) + 3;
    const int capacity = kMergedBufferBytes; // reserved in prepare(); clear() keeps it
    const int hostBytes = hostMidi.data.size();

    merged.clear();

    ShortMessage m {};

    // Room is tested before popping, so a note that doesn't fit stays queued. An event takes 4 + 2
    // + 3 = 9 bytes; with 65530 host bytes, none is popped.
    while (hostBytes + merged.data.size() + bytesPerEvent <= capacity && onScreen.pop (m))
        merged.addEvent (m.bytes, 3, 0);

    if (merged.data.size() == 0)
        return hostMidi;

    // The host's events are sorted and none lies before sample 0, so appending
    // their stored form keeps the buffer in order without a search per event.
    if (hostBytes > 0)
        merged.data.addArray (hostMidi.data.begin(), hostBytes);

    return merged;
}

void KeyboardMidiBridge::publishHostNotes (const juce::MidiBuffer& hostMidi) noexcept
{
    for (const auto metadata : hostMidi)
    {
        if (metadata.numBytes != 3)
            continue;

        // Masks off the channel: 0x93 tests as 0x90, while the pushed bytes keep it.
        const auto status = (std::uint8_t) (metadata.data[0] & 0xf0);
        const bool isNote = status == 0x80 || status == 0x90;
        const bool isAllNotesOff = status == 0xb0 && metadata.data[1] == 123;

        if (!isNote && !isAllNotesOff)
            continue;

        if (!host.push ({ { metadata.data[0], metadata.data[1], metadata.data[2] } }))
            droppedHost.fetch_add (1, std::memory_order_relaxed);
    }
}

void KeyboardMidiBridge::relayHostNotes()
{
    relayBuffer.clear();
    ShortMessage m {};

    while (host.pop (m))
        relayBuffer.addEvent (m.bytes, 3, 0);

    if (relayBuffer.isEmpty())
        return;

    // The keyboard state takes its lock and calls its listeners from here; this
    // bridge's own listener recognises the thread and does not queue them again.
    relayingThread.store (std::this_thread::get_id());
    // False keeps the state from adding its own pending key presses to this scratch buffer; the
    // listener has already queued those.
    state.processNextMidiBuffer (relayBuffer, 0, 1, false);
    // A default id matches no running thread, so later key presses on this thread are queued
    // again.
    relayingThread.store (std::thread::id());
}

void KeyboardMidiBridge::startRelaying()
{
    // A repeated call must not discard notes still waiting for the running timer.
    if (isTimerRunning())
        return;

    host.discardAll();
    startTimerHz (60);
}

void KeyboardMidiBridge::timerCallback()
{
    relayHostNotes();
}

void KeyboardMidiBridge::pushOnScreen (const juce::MidiMessage& message) noexcept
{
    // Comparing threads, not a plain flag, still lets through a key pressed on another thread
    // during a relay.
    if (relayingThread.load() == std::this_thread::get_id())
        return;

    const auto* raw = message.getRawData();

    if (!onScreen.push ({ { raw[0], raw[1], raw[2] } }))
        droppedOnScreen.fetch_add (1, std::memory_order_relaxed);
}

void KeyboardMidiBridge::handleNoteOn (juce::MidiKeyboardState*, int midiChannel,
                                       int midiNoteNumber, float velocity)
{
    pushOnScreen (juce::MidiMessage::noteOn (midiChannel, midiNoteNumber, velocity));
}

void KeyboardMidiBridge::handleNoteOff (juce::MidiKeyboardState*, int midiChannel,
                                        int midiNoteNumber, float velocity)
{
    pushOnScreen (juce::MidiMessage::noteOff (midiChannel, midiNoteNumber, velocity));
}
