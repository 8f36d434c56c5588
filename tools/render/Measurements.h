#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The numbers a rendered phrase is judged by: how loud it is, how fast it
// speaks and dies away, and where its spectrum sits.
namespace render
{
// Where the notes of a phrase fall in the render, in samples.
struct PhraseTiming
{
    juce::int64 firstNoteOn = 0;
    juce::int64 firstNoteOff = 0; // when the first note's key is let go
    juce::int64 lastNoteOff = 0;  // the end of the phrase
};

struct Measurements
{
    double peakDb = 0.0;         // largest sample magnitude over the whole render, dBFS
    double rmsDb = 0.0;          // RMS of all channels from the start to the end of the phrase
    double attackMs = 0.0;       // first note-on until within 3 dB of the first note's loudest
    double releaseSeconds = 0.0; // last note-off until the level stays 40 dB under its loudest
    bool releaseComplete = true; // false when the render ended before that
    double centroidHz = 0.0;     // magnitude-weighted mean frequency over the phrase
    double loudnessLufs = 0.0;   // BS.1770 integrated loudness of the whole render (Loudness.h)
    double truePeakDb = 0.0;     // the largest magnitude on or between the samples, dBTP
};

inline constexpr double kEnvelopeWindowSeconds = 0.010;
inline constexpr double kEnvelopeHopSeconds = 0.001;
inline constexpr double kAttackWithinDb = 3.0;
inline constexpr double kReleaseBelowDb = 40.0;
inline constexpr int kCentroidFftOrder = 12;

// dB of an amplitude; minus infinity for 0.
double gainToDb (double gain);

// Mean power of all channels in windows of kEnvelopeWindowSeconds centred on
// every kEnvelopeHopSeconds (samples outside the render count as silence).
std::vector<double> powerEnvelope (const juce::AudioBuffer<float>& audio, double sampleRate);

double peakDb (const juce::AudioBuffer<float>& audio);
double rmsDb (const juce::AudioBuffer<float>& audio, juce::int64 start, juce::int64 end);
double spectralCentroidHz (const juce::AudioBuffer<float>& audio, double sampleRate,
                           juce::int64 start, juce::int64 end);

Measurements measure (const juce::AudioBuffer<float>& audio, double sampleRate,
                      const PhraseTiming& timing);
} // namespace render
