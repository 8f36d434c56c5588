#pragma once

#include <array>
#include <cstddef>

// The one table of every host-visible parameter, in the order the host sees
// them: identifier, display name, kind, range, step, skew, default and the
// choices' names. Plain data, so that the engine, the effects, the processor,
// the state reader and the editor all read the same numbers.
namespace params
{
enum class Kind
{
    floating,
    choice
};

struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    float start;
    float end;
    float interval;
    float skew;
    float defaultValue;         // plain value; a choice's default index
    const char* const* choices; // a choice's names, nullptr for a float
    int numChoices;
};

inline constexpr const char* kAlgorithmChoices[] = {
    "1: All carriers", "2: 4 > 3 > 2 > 1",       "3: 4 > 3, 2 > 1", "4: 4 > 3 > 1, 2",
    "5: 4 > 2 > 1, 3", "6: 4 > 3, 3 > 1, 2 > 1", "7: 4, 3, 2 > 1",  "8: 4 > 3 > 2, 1",
    "9: 4, 3 > 2 > 1", "10: 3 > 1, 4 > 2",
};
inline constexpr const char* kWaveChoices[] = { "Sine", "Triangle", "Square", "Saw" };
inline constexpr const char* kLfoWaveChoices[] = { "Sine", "Triangle" };
inline constexpr const char* kFilterTypeChoices[] = { "Off", "Lowpass", "Highpass" };
inline constexpr const char* kVoiceModeChoices[] = { "Poly", "Mono", "Legato" };
inline constexpr const char* kGlideModeChoices[] = { "Always", "Only legato" };

// The choice indices of "voice_mode" and "glide_mode".
enum VoiceMode
{
    kPoly = 0,
    kMono = 1,
    kLegato = 2
};

enum GlideMode
{
    kGlideAlways = 0,
    kGlideOnlyLegato = 1
};

constexpr ParameterRow floatRow (const char* id, const char* name, float start, float end,
                                 float interval, float skew, float defaultValue)
{
    return { id, name, Kind::floating, start, end, interval, skew, defaultValue, nullptr, 0 };
}

template <std::size_t N>
constexpr ParameterRow choiceRow (const char* id, const char* name, const char* const (&choices)[N],
                                  int defaultIndex)
{
    return { id,   name, Kind::choice,         0.0f,    (float) (N - 1),
             1.0f, 1.0f, (float) defaultIndex, choices, (int) N };
}

inline constexpr int kNumParameters = 70;

// Hosts restore projects by identifier, so parameters added after the first release are
// appended after its 60; a state or preset without them plays them at their defaults.
inline constexpr int kNumFirstReleaseParameters = 60;

inline constexpr std::array<ParameterRow, kNumParameters> kParameterTable { {
    choiceRow ("algorithm", "Algorithm", kAlgorithmChoices, 0),
    choiceRow ("op1_wave", "Op 1 Waveform", kWaveChoices, 0),
    floatRow ("op1_coarse", "Op 1 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f),
    floatRow ("op1_fine", "Op 1 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f),
    floatRow ("op1_level", "Op 1 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.8f),
    floatRow ("op1_attack", "Op 1 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f),
    floatRow ("op1_decay", "Op 1 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f),
    floatRow ("op1_sustain", "Op 1 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f),
    floatRow ("op1_release", "Op 1 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f),
    choiceRow ("op2_wave", "Op 2 Waveform", kWaveChoices, 0),
    floatRow ("op2_coarse", "Op 2 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f),
    floatRow ("op2_fine", "Op 2 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f),
    floatRow ("op2_level", "Op 2 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f),
    floatRow ("op2_attack", "Op 2 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f),
    floatRow ("op2_decay", "Op 2 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f),
    floatRow ("op2_sustain", "Op 2 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f),
    floatRow ("op2_release", "Op 2 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f),
    choiceRow ("op3_wave", "Op 3 Waveform", kWaveChoices, 0),
    floatRow ("op3_coarse", "Op 3 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f),
    floatRow ("op3_fine", "Op 3 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f),
    floatRow ("op3_level", "Op 3 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.6f),
    floatRow ("op3_attack", "Op 3 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f),
    floatRow ("op3_decay", "Op 3 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f),
    floatRow ("op3_sustain", "Op 3 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f),
    floatRow ("op3_release", "Op 3 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f),
    choiceRow ("op4_wave", "Op 4 Waveform", kWaveChoices, 0),
    floatRow ("op4_coarse", "Op 4 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f),
    floatRow ("op4_fine", "Op 4 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f),
    floatRow ("op4_level", "Op 4 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.6f),
    floatRow ("op4_attack", "Op 4 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f),
    floatRow ("op4_decay", "Op 4 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f),
    floatRow ("op4_sustain", "Op 4 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f),
    floatRow ("op4_release", "Op 4 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f),
    floatRow ("pitch_attack", "Pitch Env Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f),
    floatRow ("pitch_decay", "Pitch Env Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f),
    floatRow ("pitch_sustain", "Pitch Env Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("pitch_release", "Pitch Env Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f),
    floatRow ("pitch_depth", "Pitch Env Depth", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f),
    choiceRow ("lfo_wave", "LFO Waveform", kLfoWaveChoices, 0),
    floatRow ("lfo_rate", "LFO Rate", 0.01f, 20.0f, 0.01f, 0.3f, 5.0f),
    floatRow ("lfo_pitch", "LFO Pitch Depth", 0.0f, 2.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("lfo_level", "LFO Level Depth", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    choiceRow ("filter_type", "Filter Type", kFilterTypeChoices, 0),
    floatRow ("filter_cutoff", "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.3f, 18000.0f),
    floatRow ("filter_reso", "Filter Resonance", 0.5f, 10.0f, 0.01f, 1.0f, 0.707f),
    floatRow ("rev_mix", "Reverb Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("rev_size", "Reverb Size", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("rev_damp", "Reverb Damping", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("dly_time", "Delay Time", 1.0f, 1000.0f, 1.0f, 0.3f, 250.0f),
    floatRow ("dly_fdbk", "Delay Feedback", 0.0f, 0.95f, 0.01f, 1.0f, 0.35f),
    floatRow ("dly_mix", "Delay Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("cho_rate", "Chorus Rate", 0.05f, 10.0f, 0.01f, 0.3f, 0.8f),
    floatRow ("cho_depth", "Chorus Depth", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("cho_mix", "Chorus Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("master", "Master Volume", 0.0f, 1.0f, 0.01f, 1.0f, 0.8f),
    floatRow ("bend_range", "Pitch Bend Range", 0.0f, 12.0f, 0.1f, 1.0f, 2.0f),
    floatRow ("macro_brightness", "Brightness", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("macro_movement", "Movement", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("macro_body", "Body", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("macro_space", "Space", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f),
    floatRow ("op1_velocity", "Op 1 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("op2_velocity", "Op 2 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("op3_velocity", "Op 3 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("op4_velocity", "Op 4 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("lfo_amount", "LFO Amount", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("pressure_vibrato", "Pressure Vibrato", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatRow ("pressure_brightness", "Pressure Brightness", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    choiceRow ("voice_mode", "Voice Mode", kVoiceModeChoices, kPoly),
    floatRow ("glide_time", "Glide Time", 0.0f, 2.0f, 0.001f, 0.5f, 0.0f),
    choiceRow ("glide_mode", "Glide Mode", kGlideModeChoices, kGlideOnlyLegato),
} };

// The row of the parameter id, or nullptr. A compile-time lookup when id is a literal.
constexpr const ParameterRow* findParameterRow (const char* id)
{
    for (const auto& row : kParameterTable)
    {
        const char* a = row.id;
        const char* b = id;

        while (*a != '\0' && *a == *b)
        {
            ++a;
            ++b;
        }

        if (*a == *b)
            return &row;
    }

    return nullptr;
}

// The row of a parameter that must exist (a literal id), checked at compile time
// when used in a constant expression.
constexpr const ParameterRow& parameterRow (const char* id)
{
    return *findParameterRow (id);
}
} // namespace params
