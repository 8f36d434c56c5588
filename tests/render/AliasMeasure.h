#pragma once

#include "plugin/PluginProcessor.h"

// Alias energy of one held note: its spectrum at 48 kHz against the spectrum of
// the same note rendered at 16 times the rate (768 kHz, Standard quality), over
// the same stretch of time and so the same bins in Hz. A bin counts as alias
// where the 48 kHz render is more than 10 dB stronger than the reference; the
// measure is the energy of those bins relative to the note's total, in dB.
namespace aliastest
{
struct AliasFigures
{
    double aliasDb = 0.0;          // alias energy relative to the note's total
    double levelDb = 0.0;          // the render's energy in the window, dB
    double referenceLevelDb = 0.0; // the reference's energy below 24 kHz, dB
};

// How the measured note is reached: with fromNote >= 0, fromNote starts first and is held,
// and midiNote follows kArrivalSeconds later in this voice mode (params::kPoly, kMono,
// kLegato) with this glide time; glideSeconds is short enough for the pitch to arrive
// before the analysis window.
struct Approach
{
    int fromNote = -1;
    int voiceMode = 0;
    float glideSeconds = 0.0f;
};

constexpr double kArrivalSeconds = 0.01;

// With bendSemitones above 0 the bend range is set to it and the wheel is all the way up
// before the note starts, so the note sounds that far above midiNote.
AliasFigures measureAliasing (int presetIndex, int midiNote, FmSynthAudioProcessor::Quality q,
                              int bendSemitones = 0, const Approach& approach = {});

int presetIndexByName (const char* name);
} // namespace aliastest
