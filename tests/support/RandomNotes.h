#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Adds count random note-ons and note-offs (even chance each) on channel 1, of notes
// from lowestNote up to lowestNote + noteSpan - 1, at random sample positions below
// blockSize: the key traffic of the audio-thread stress tests. The draws are made in the
// same order for a given seed on every run, so a failing block can be replayed.
inline void addRandomNotes (juce::MidiBuffer& midi, juce::Random& rng, int count, int lowestNote,
                            int noteSpan, float velocity, int blockSize)
{
    for (int k = 0; k < count; ++k)
    {
        const int note = lowestNote + rng.nextInt (noteSpan);
        midi.addEvent (rng.nextBool() ? juce::MidiMessage::noteOn (1, note, velocity)
                                      : juce::MidiMessage::noteOff (1, note),
                       rng.nextInt (blockSize));
    }
}
