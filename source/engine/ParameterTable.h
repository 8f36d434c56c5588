#pragma once

#include <array>
#include <cstddef>

// The one table of every host-visible parameter, in the order the host sees
// them: identifier, display name, type, range, step, skew, default, the
// choices' names, the unit its value is in and the group a host shows it in.
// Plain data, so that the engine, the effects, the processor, the state reader,
// the editor and the build tools all read the same numbers.
namespace params
{
enum class ValueType
{
    continuous, // a float over its range
    choice      // an index into the names of its choices
};

// What the plain value of a continuous parameter measures. A host shows it in
// that unit (seconds under one second as milliseconds, hertz from 1000 as
// kilohertz); a fraction of 0..1 shows as a percentage, a linear gain in
// decibels.
enum class Unit
{
    none,
    percent,  // a fraction 0..1
    decibels, // a linear gain
    seconds,
    milliseconds,
    hertz,
    semitones,
    cents
};

// The groups hosts show the parameters in, in the order of the table: each
// group's parameters stand together (checked below), so that listing the
// groups one after the other keeps the table's order.
enum class Group
{
    algorithm,
    operator1,
    operator2,
    operator3,
    operator4,
    pitchEnvelope,
    lfo,
    filter,
    reverb,
    delay,
    chorus,
    master,
    macros,
    // The groups of the parameters added after the first release, which hosts find after the
    // first 60: velocity sensitivity, the LFO's amount and pressure, and the voice mode.
    velocity,
    expression,
    voice,
    count
};

struct GroupInfo
{
    const char* id;   // a host's identifier for the group (letters, digits, '_')
    const char* name; // what the host shows
};

inline constexpr std::array<GroupInfo, (std::size_t) Group::count> kGroups { {
    { "algorithm", "Algorithm" },
    { "operator1", "Operator 1" },
    { "operator2", "Operator 2" },
    { "operator3", "Operator 3" },
    { "operator4", "Operator 4" },
    { "pitch_envelope", "Pitch Envelope" },
    { "lfo", "LFO" },
    { "filter", "Filter" },
    { "reverb", "Reverb" },
    { "delay", "Delay" },
    { "chorus", "Chorus" },
    { "master", "Master" },
    { "macros", "Macros" },
    { "velocity", "Velocity" },
    { "expression", "LFO Amount and Pressure" },
    { "voice", "Voice" },
} };

constexpr const GroupInfo& groupInfo (Group group)
{
    return kGroups[(std::size_t) group];
}

struct ParameterRow
{
    const char* id;
    const char* name;
    ValueType type;
    float start;
    float end;
    float interval;
    float skew;
    float defaultValue;         // plain value; a choice's default index
    const char* const* choices; // a choice's names, nullptr for a float
    int numChoices;
    Unit unit; // Unit::none for a choice
    Group group;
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
                                 float interval, float skew, float defaultValue, Unit unit,
                                 Group group)
{
    return { id,       name, ValueType::continuous, start,   end,
             interval, skew, defaultValue,          nullptr, 0,
             unit,     group };
}

template <std::size_t N>
constexpr ParameterRow choiceRow (const char* id, const char* name, const char* const (&choices)[N],
                                  int defaultIndex, Group group)
{
    return { id,         name, ValueType::choice,    0.0f,    (float) (N - 1),
             1.0f,       1.0f, (float) defaultIndex, choices, (int) N,
             Unit::none, group };
}

inline constexpr int kNumParameters = 70;

// Hosts restore projects by identifier, so parameters added after the first release are
// appended after its 60; a state or preset without them plays them at their defaults.
inline constexpr int kNumFirstReleaseParameters = 60;

inline constexpr std::array<ParameterRow, kNumParameters> kParameterTable { {
    choiceRow ("algorithm", "Algorithm", kAlgorithmChoices, 0, Group::algorithm),
    choiceRow ("op1_wave", "Op 1 Waveform", kWaveChoices, 0, Group::operator1),
    floatRow ("op1_coarse", "Op 1 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f, Unit::none,
              Group::operator1),
    floatRow ("op1_fine", "Op 1 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f, Unit::cents,
              Group::operator1),
    floatRow ("op1_level", "Op 1 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.8f, Unit::percent,
              Group::operator1),
    floatRow ("op1_attack", "Op 1 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f, Unit::seconds,
              Group::operator1),
    floatRow ("op1_decay", "Op 1 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f, Unit::seconds,
              Group::operator1),
    floatRow ("op1_sustain", "Op 1 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, Unit::percent,
              Group::operator1),
    floatRow ("op1_release", "Op 1 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f, Unit::seconds,
              Group::operator1),
    choiceRow ("op2_wave", "Op 2 Waveform", kWaveChoices, 0, Group::operator2),
    floatRow ("op2_coarse", "Op 2 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f, Unit::none,
              Group::operator2),
    floatRow ("op2_fine", "Op 2 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f, Unit::cents,
              Group::operator2),
    floatRow ("op2_level", "Op 2 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, Unit::percent,
              Group::operator2),
    floatRow ("op2_attack", "Op 2 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f, Unit::seconds,
              Group::operator2),
    floatRow ("op2_decay", "Op 2 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f, Unit::seconds,
              Group::operator2),
    floatRow ("op2_sustain", "Op 2 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, Unit::percent,
              Group::operator2),
    floatRow ("op2_release", "Op 2 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f, Unit::seconds,
              Group::operator2),
    choiceRow ("op3_wave", "Op 3 Waveform", kWaveChoices, 0, Group::operator3),
    floatRow ("op3_coarse", "Op 3 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f, Unit::none,
              Group::operator3),
    floatRow ("op3_fine", "Op 3 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f, Unit::cents,
              Group::operator3),
    floatRow ("op3_level", "Op 3 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.6f, Unit::percent,
              Group::operator3),
    floatRow ("op3_attack", "Op 3 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f, Unit::seconds,
              Group::operator3),
    floatRow ("op3_decay", "Op 3 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f, Unit::seconds,
              Group::operator3),
    floatRow ("op3_sustain", "Op 3 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, Unit::percent,
              Group::operator3),
    floatRow ("op3_release", "Op 3 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f, Unit::seconds,
              Group::operator3),
    choiceRow ("op4_wave", "Op 4 Waveform", kWaveChoices, 0, Group::operator4),
    floatRow ("op4_coarse", "Op 4 Ratio Coarse", 0.25f, 16.0f, 0.01f, 0.5f, 1.0f, Unit::none,
              Group::operator4),
    floatRow ("op4_fine", "Op 4 Ratio Fine", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f, Unit::cents,
              Group::operator4),
    floatRow ("op4_level", "Op 4 Level", 0.0f, 1.0f, 0.01f, 1.0f, 0.6f, Unit::percent,
              Group::operator4),
    floatRow ("op4_attack", "Op 4 Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f, Unit::seconds,
              Group::operator4),
    floatRow ("op4_decay", "Op 4 Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f, Unit::seconds,
              Group::operator4),
    floatRow ("op4_sustain", "Op 4 Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.7f, Unit::percent,
              Group::operator4),
    floatRow ("op4_release", "Op 4 Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f, Unit::seconds,
              Group::operator4),
    floatRow ("pitch_attack", "Pitch Env Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f, Unit::seconds,
              Group::pitchEnvelope),
    floatRow ("pitch_decay", "Pitch Env Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f, Unit::seconds,
              Group::pitchEnvelope),
    floatRow ("pitch_sustain", "Pitch Env Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::pitchEnvelope),
    floatRow ("pitch_release", "Pitch Env Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f,
              Unit::seconds, Group::pitchEnvelope),
    floatRow ("pitch_depth", "Pitch Env Depth", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f, Unit::semitones,
              Group::pitchEnvelope),
    choiceRow ("lfo_wave", "LFO Waveform", kLfoWaveChoices, 0, Group::lfo),
    floatRow ("lfo_rate", "LFO Rate", 0.01f, 20.0f, 0.01f, 0.3f, 5.0f, Unit::hertz, Group::lfo),
    floatRow ("lfo_pitch", "LFO Pitch Depth", 0.0f, 2.0f, 0.01f, 1.0f, 0.0f, Unit::semitones,
              Group::lfo),
    floatRow ("lfo_level", "LFO Level Depth", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::lfo),
    choiceRow ("filter_type", "Filter Type", kFilterTypeChoices, 0, Group::filter),
    floatRow ("filter_cutoff", "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.3f, 18000.0f, Unit::hertz,
              Group::filter),
    floatRow ("filter_reso", "Filter Resonance", 0.5f, 10.0f, 0.01f, 1.0f, 0.707f, Unit::none,
              Group::filter),
    floatRow ("rev_mix", "Reverb Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent, Group::reverb),
    floatRow ("rev_size", "Reverb Size", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent,
              Group::reverb),
    floatRow ("rev_damp", "Reverb Damping", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent,
              Group::reverb),
    floatRow ("dly_time", "Delay Time", 1.0f, 1000.0f, 1.0f, 0.3f, 250.0f, Unit::milliseconds,
              Group::delay),
    floatRow ("dly_fdbk", "Delay Feedback", 0.0f, 0.95f, 0.01f, 1.0f, 0.35f, Unit::percent,
              Group::delay),
    floatRow ("dly_mix", "Delay Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent, Group::delay),
    floatRow ("cho_rate", "Chorus Rate", 0.05f, 10.0f, 0.01f, 0.3f, 0.8f, Unit::hertz,
              Group::chorus),
    floatRow ("cho_depth", "Chorus Depth", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent,
              Group::chorus),
    floatRow ("cho_mix", "Chorus Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent, Group::chorus),
    floatRow ("master", "Master Volume", 0.0f, 1.0f, 0.01f, 1.0f, 0.8f, Unit::decibels,
              Group::master),
    floatRow ("bend_range", "Pitch Bend Range", 0.0f, 12.0f, 0.1f, 1.0f, 2.0f, Unit::semitones,
              Group::master),
    floatRow ("macro_brightness", "Brightness", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent,
              Group::macros),
    floatRow ("macro_movement", "Movement", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent,
              Group::macros),
    floatRow ("macro_body", "Body", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent, Group::macros),
    floatRow ("macro_space", "Space", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f, Unit::percent, Group::macros),
    floatRow ("op1_velocity", "Op 1 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::velocity),
    floatRow ("op2_velocity", "Op 2 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::velocity),
    floatRow ("op3_velocity", "Op 3 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::velocity),
    floatRow ("op4_velocity", "Op 4 Velocity", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::velocity),
    floatRow ("lfo_amount", "LFO Amount", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::expression),
    floatRow ("pressure_vibrato", "Pressure Vibrato", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f, Unit::percent,
              Group::expression),
    floatRow ("pressure_brightness", "Pressure Brightness", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f,
              Unit::percent, Group::expression),
    choiceRow ("voice_mode", "Voice Mode", kVoiceModeChoices, kPoly, Group::voice),
    floatRow ("glide_time", "Glide Time", 0.0f, 2.0f, 0.001f, 0.5f, 0.0f, Unit::seconds,
              Group::voice),
    choiceRow ("glide_mode", "Glide Mode", kGlideModeChoices, kGlideOnlyLegato, Group::voice),
} };

// True when the rows of every group stand together, in the order of kGroups.
constexpr bool groupsFollowTheTable()
{
    int previous = 0;

    for (const auto& row : kParameterTable)
    {
        const auto group = (int) row.group;

        if (group != previous && group != previous + 1)
            return false;

        previous = group;
    }

    return previous == (int) Group::count - 1;
}

static_assert (groupsFollowTheTable(),
               "a host lists the parameters group by group: each group's rows must stand "
               "together, in the order of kGroups, and every group must have a row");

// The row of the parameter id, or nullptr. A compile-time lookup when id is a literal.
constexpr const ParameterRow* findParameterRow (const char* id)
{
    // A linear search, written without library string functions so that it can run in a constant
    // expression. The id must be a null-terminated string.
    for (const auto& row : kParameterTable)
    {
        const char* a = row.id;
        const char* b = id;

        while (*a != '\0' && *a == *b)
        {
            ++a;
            ++b;
        }

        // The loop stops at the first difference or at the end of the row's id, so the characters
        // are equal here only when both strings ended together. Searching for "op1" against
        // "op1_level" stops at '_' against the terminator and does not match.
        if (*a == *b)
            return &row;
    }

    return nullptr;
}

// The row of a parameter that must exist (a literal id), checked at compile time
// when used in a constant expression.
constexpr const ParameterRow& parameterRow (const char* id)
{
    // An unknown id would dereference nullptr, which constant evaluation rejects, so a misspelt id
    // in the constexpr use in Macros.cpp stops the build. A call made at run time has no such
    // check, and its id must be known to exist.
    return *findParameterRow (id);
}
} // namespace params
