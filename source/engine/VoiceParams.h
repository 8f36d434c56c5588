#pragma once

#include "engine/Algorithms.h"

#include <array>

namespace fm
{

// Settings of one operator.
struct OperatorParams
{
    int wave = kSine;     // waveform code
    float coarse = 1.0f;  // frequency ratio to the note frequency
    float fine = 0.0f;    // detune, cents
    float level = 0.8f;   // 0..1, scales the operator both as modulator and as carrier
    float attack = 0.01f; // amplitude-envelope attack, seconds
    float decay = 0.1f;   // amplitude-envelope decay, seconds
    float sustain = 0.7f; // amplitude-envelope sustain level, 0..1
    float release = 0.2f; // amplitude-envelope release, seconds
};

// The voice's plain parameter record, copied by value.
struct VoiceParams
{
    std::array<OperatorParams, kNumOperators> ops {}; // operators 1..4
    float pitchAttack = 0.01f;                        // pitch-envelope attack, seconds
    float pitchDecay = 0.1f;                          // pitch-envelope decay, seconds
    float pitchSustain = 0.0f;                        // pitch-envelope sustain level, 0..1
    float pitchRelease = 0.2f;                        // pitch-envelope release, seconds
    float pitchDepth = 0.0f;                          // semitones at a pitch-envelope value of 1
    float lfoRate = 5.0f;                             // Hz
    float lfoPitch = 0.0f;                            // vibrato depth, semitones
    float lfoLevel = 0.0f;                            // tremolo depth
    int lfoWave = kSine;                              // LFO waveform code
    int algorithm = 0;                                // row of kAlgorithms
};

} // namespace fm
