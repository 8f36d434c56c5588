#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

// Reading a Standard MIDI File into sample-positioned events for the renderer.
namespace render
{
struct MidiFileEvents
{
    juce::MidiBuffer midi;           // every channel message of every track, merged
    juce::int64 lastEventSample = 0; // the last of those; meta events (end of track) do not count
    int numNotes = 0;
};

// Reads file with its tempo map at sampleRate. Events later than maxSeconds make
// it an error (a render of such a file would be longer than asked for). Returns
// an empty string on success, otherwise a one-line description of what is wrong
// with the file.
juce::String readMidiFile (const juce::File& file, double sampleRate, MidiFileEvents& out,
                           double maxSeconds = 3600.0);

// The same for the bytes of a file; `name` is how errors refer to it.
juce::String readMidiData (const void* data, size_t size, const juce::String& name,
                           double sampleRate, double maxSeconds, MidiFileEvents& out);

// The time of each event of every track of a file read in ticks, converted to
// seconds with the file's tempo map exactly as juce::MidiFile::
// convertTimestampTicksToSeconds does, but in one pass over the tempo changes
// rather than one per event. For a file with a cut meta event (see
// isWholeMetaEvent) the framework reads bytes beyond it; here such an event
// changes no tempo.
void convertTicksToSeconds (juce::MidiFile& file);

// The tempo a tempo meta event sets, when it has its three data bytes.
bool readTempo (const juce::MidiMessage& m, double& secondsPerQuarterNote);

// False for a meta event cut short (no type byte, or a tempo event without its
// three data bytes), which the framework's own readers read beyond.
bool isWholeMetaEvent (const juce::MidiMessage& m);

// Appends an event at or after the buffer's last event, exactly as
// juce::MidiBuffer::addEvent would store it, without its search from the start
// of the buffer. False (and nothing added) for an event too long to store.
bool appendInOrder (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int samplePosition);
// The same for an event given by its bytes.
bool appendInOrder (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes,
                    int samplePosition);
} // namespace render
