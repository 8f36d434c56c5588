#pragma once

#include <array>
#include <vector>

// What a preset sounds like, in numbers: measured from one note rendered the
// same way for every preset (the probe), so that two presets can be compared
// by how far apart their numbers lie.
namespace timbre
{
// The probe: middle C at velocity 100, held kProbeHoldSeconds and rendered
// kProbeSeconds in all, at kProbeSampleRate.
inline constexpr int kProbeNote = 60;
inline constexpr int kProbeVelocity = 100;
inline constexpr double kProbeSampleRate = 48000.0;
inline constexpr double kProbeHoldSeconds = 1.2;
inline constexpr double kProbeSeconds = 2.4;

// Bands of the band levels, in octaves from 125 Hz up; the last one takes
// everything above its lower edge.
inline constexpr int kNumBands = 7;

// Positions in Features.
enum Feature
{
    attackBands = 0,                           // kNumBands levels, dB against the attack's total
    sustainBands = attackBands + kNumBands,    // kNumBands levels, dB against the sustain's total
    attackCentroid = sustainBands + kNumBands, // octaves above 1 Hz
    sustainCentroid,                           // octaves above 1 Hz
    centroidMovement,                          // spread of the held note's centroid, octaves
    attackTime,                                // log10 of the seconds to within 3 dB of the peak
    holdDecay,                                 // dB from the peak to the end of the held time
    releaseDecay,                              // dB from the note-off level, 0.3 s after it
    inharmonicity,                             // 0 on the harmonics, up to 0.5 between them
    loudness,                                  // RMS over the held time, dBFS
    numFeatures
};

using Features = std::array<float, numFeatures>;

// Measures the probe's render: samples is the mono sum (the mean of the
// channels) at kProbeSampleRate, the note starting at sample 0.
Features measure (const std::vector<float>& samples);
} // namespace timbre
