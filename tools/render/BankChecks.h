#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Measurements that keep the factory bank honest, each on one note of one
// preset: how much of its energy lies below hearing, how far a held note has
// died away after some seconds, and a timbre fingerprint that tells two
// presets apart on the same note.
namespace render
{
inline constexpr double kSubSonicHz = 20.0;

// One note of a factory preset (velocity kPhraseVelocity, 48 kHz, 512-sample
// blocks, stereo) with the key held for holdSeconds and tailSeconds rendered
// after the note-off. The note-on is at sample 0.
juce::AudioBuffer<float> renderPresetNote (int presetIndex, int note, double holdSeconds,
                                           double tailSeconds);

// The energy of the channel sum below belowHz, in dB relative to its whole
// energy, from one FFT over the whole render (zero-padded to a power of two,
// its last 0.1 s faded out so that a render cut off while it sounds adds no step).
double subSonicShareDb (const juce::AudioBuffer<float>& audio, double sampleRate,
                        double belowHz = kSubSonicHz);

// The level at `seconds` (power envelope of Measurements.h) in dB relative to
// the loudest moment before it; 0 when it is the loudest, negative below.
double levelAfterPeakDb (const juce::AudioBuffer<float>& audio, double sampleRate, double seconds);

// A note's timbre as log-mel band levels of two moments: its attack (the first
// kAttackSegmentSeconds) and its held part (from kHeldSegmentStart to the end of
// the render), in dB relative to the loudest band of both, floored at
// kTimbreFloorDb. Loudness alone does not separate two presets; the spectrum and
// how it moves from the attack to the held part do.
inline constexpr int kMelBands = 32;
inline constexpr double kMelLowHz = 40.0;
inline constexpr double kMelHighHz = 16000.0;
inline constexpr double kAttackSegmentSeconds = 0.12;
inline constexpr double kHeldSegmentStart = 0.6;
inline constexpr double kTimbreFloorDb = -60.0;

struct TimbreFeatures
{
    std::vector<double> attack; // kMelBands values
    std::vector<double> held;   // kMelBands values
};

TimbreFeatures timbreFeatures (const juce::AudioBuffer<float>& audio, double sampleRate);

// Root-mean-square difference in dB over all bands of both moments.
double timbreDistance (const TimbreFeatures& a, const TimbreFeatures& b);
} // namespace render
