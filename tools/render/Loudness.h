#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Loudness as ITU-R BS.1770 defines it, and the true peak, of a rendered buffer.
namespace render
{
// Integrated loudness in LUFS: every channel K-weighted (a high shelf of about +4 dB above
// 1.5 kHz, then a high-pass near 38 Hz), mean squares over 400 ms blocks every 100 ms summed
// over the channels (each weighted 1), blocks below -70 LUFS dropped, then blocks more than
// 10 LU under the mean of the rest; minus infinity when no block is left.
double integratedLoudnessLufs (const juce::AudioBuffer<float>& audio, double sampleRate);

// The largest magnitude of the signal between and on its samples, in dBFS (dBTP), from a
// four times oversampling windowed-sinc interpolation of every channel.
double truePeakDb (const juce::AudioBuffer<float>& audio);

// The two K-weighting stages for a rate, as b0, b1, b2, a1, a2 (a0 = 1).
struct KWeightingStage
{
    double b0, b1, b2, a1, a2;
};
KWeightingStage kWeightingShelf (double sampleRate);
KWeightingStage kWeightingHighPass (double sampleRate);
} // namespace render
