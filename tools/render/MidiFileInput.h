#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Reading a Standard MIDI File into sample-positioned events for the renderer.
namespace render
{
struct MidiFileEvents
{
    juce::MidiBuffer midi;           // every channel message of every track, merged
    juce::int64 lastEventSample = 0; // the file's last event of any kind, meta events included
    int numNotes = 0;
};

// Reads file with its tempo map at sampleRate. Returns an empty string on
// success, otherwise a one-line description of what is wrong with the file.
juce::String readMidiFile (const juce::File& file, double sampleRate, MidiFileEvents& out);
} // namespace render
