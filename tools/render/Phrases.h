#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The built-in phrases: short note patterns that show a sound the way a player
// would try it first, one per kind of sound.
namespace render
{
inline constexpr juce::uint8 kPhraseVelocity = 100;

struct PhraseNote
{
    int noteNumber;
    double startSeconds;
    double lengthSeconds; // how long the key is held
    juce::uint8 velocity = kPhraseVelocity;
};

struct Phrase
{
    const char* name;
    const char* description;
    std::vector<PhraseNote> notes;

    // When the last key is let go.
    double endSeconds() const;
};

// Every built-in phrase, in the order the help text lists them.
const std::vector<Phrase>& getPhrases();

// The phrase of that name, or nullptr.
const Phrase* findPhrase (const juce::String& name);

// The phrase that fits a factory category: the bass riff for Bass, the chord for
// Pads, the arpeggio for Keys and Plucks, a melody for Leads, single strikes for
// Bells and a long held note for FX (their pitch sweeps need the time).
const Phrase& phraseForCategory (const juce::String& category);

// The phrase for the factory preset `index`: its category's, or the legato line for a preset
// that plays one note at a time (Mono or Legato), where the overlap is what it is about.
const Phrase& phraseForPreset (int index);

// The phrase's note-ons (at each note's velocity) and note-offs (channel 1) at sample positions
// for the rate.
juce::MidiBuffer phraseToMidi (const Phrase& phrase, double sampleRate);

// Sample position of a time at a rate, rounded to the nearest sample.
int secondsToSamples (double seconds, double sampleRate);
} // namespace render
