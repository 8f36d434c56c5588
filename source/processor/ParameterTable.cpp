/*
 * Builds the table of synth parameters once and hands out the same read-only list on every call.
 * Two small helpers turn a row of arguments into a ParameterSpec, one for continuous values and
 * one for lists of choices, and buildSpecs appends the rows in a fixed order, with a loop for the
 * four operators. The ids are the link to the rest of the program: FmVoice looks its values up by
 * the same strings, so a renamed id must change in both places. Operator ids come from opParamId
 * on both sides, which keeps them in step.
 */
#include "processor/ParameterTable.h"

namespace params
{
namespace
{
using Kind = ParameterSpec::Kind;

// Fills the numeric fields in one call and leaves choices as ParameterSpec sets it. The arguments
// are copied unchecked, so each row must itself keep start below end and the default between them.
ParameterSpec floatParam (const juce::String& id, const juce::String& name, float start, float end,
                          float interval, float skew, float defaultValue)
{
    ParameterSpec p;
    p.id = id;
    p.name = name;
    p.kind = Kind::floating;
    p.start = start;
    p.end = end;
    p.interval = interval;
    p.skew = skew;
    p.defaultValue = defaultValue;
    return p;
}

// A choice is stored as its position in the list, held as a float.
ParameterSpec choiceParam (const juce::String& id, const juce::String& name,
                           const juce::StringArray& choices, int defaultIndex)
{
    ParameterSpec p;
    p.id = id;
    p.name = name;
    p.kind = Kind::choice;
    p.start = 0.0f;
    // Positions count from 0, so the ten algorithms give a range of 0 to 9. The list must not be
    // empty, or the end would be -1, below the start.
    p.end = (float) (choices.size() - 1);
    p.interval = 1.0f;
    p.defaultValue = (float) defaultIndex;
    p.choices = choices;
    return p;
}

std::vector<ParameterSpec> buildSpecs()
{
    std::vector<ParameterSpec> specs;
    specs.reserve (kNumParameters);

    // FmVoice casts this value to an int and passes it to the engine, so the order of the entries
    // carries meaning: "1: All carriers" is 0 and "10: 3 > 1, 4 > 2" is 9. Moving an entry changes
    // what a stored number selects.
    specs.push_back (
        choiceParam ("algorithm", "Algorithm",
                     { "1: All carriers", "2: 4 > 3 > 2 > 1", "3: 4 > 3, 2 > 1", "4: 4 > 3 > 1, 2",
                       "5: 4 > 2 > 1, 3", "6: 4 > 3, 3 > 1, 2 > 1", "7: 4, 3, 2 > 1",
                       "8: 4 > 3 > 2, 1", "9: 4, 3 > 2 > 1", "10: 3 > 1, 4 > 2" },
                     0));

    // One default per pass of the loop below, indexed by op, so both must keep the same length.
    const float levelDefaults[4] = { 0.8f, 0.7f, 0.6f, 0.6f };

    for (int op = 0; op < 4; ++op)
    {
        // Display names count from 1 like the ids: op 0 gives "Op 1 ", whose trailing space
        // separates it from "Waveform".
        const auto prefix = "Op " + juce::String (op + 1) + " ";
        specs.push_back (choiceParam (opParamId (op, "wave"), prefix + "Waveform",
                                      { "Sine", "Triangle", "Square", "Saw" }, 0));
        specs.push_back (floatParam (opParamId (op, "coarse"), prefix + "Ratio Coarse", 0.25f,
                                     16.0f, 0.01f, 0.5f, 1.0f));
        specs.push_back (floatParam (opParamId (op, "fine"), prefix + "Ratio Fine", -100.0f, 100.0f,
                                     0.1f, 1.0f, 0.0f));
        specs.push_back (floatParam (opParamId (op, "level"), prefix + "Level", 0.0f, 1.0f, 0.01f,
                                     1.0f, levelDefaults[op]));
        specs.push_back (floatParam (opParamId (op, "attack"), prefix + "Attack", 0.001f, 5.0f,
                                     0.001f, 0.3f, 0.01f));
        specs.push_back (floatParam (opParamId (op, "decay"), prefix + "Decay", 0.001f, 5.0f,
                                     0.001f, 0.3f, 0.15f));
        specs.push_back (floatParam (opParamId (op, "sustain"), prefix + "Sustain", 0.0f, 1.0f,
                                     0.01f, 1.0f, 0.7f));
        specs.push_back (floatParam (opParamId (op, "release"), prefix + "Release", 0.001f, 10.0f,
                                     0.001f, 0.3f, 0.3f));
    }

    specs.push_back (
        floatParam ("pitch_attack", "Pitch Env Attack", 0.001f, 5.0f, 0.001f, 0.3f, 0.01f));
    specs.push_back (
        floatParam ("pitch_decay", "Pitch Env Decay", 0.001f, 5.0f, 0.001f, 0.3f, 0.15f));
    specs.push_back (
        floatParam ("pitch_sustain", "Pitch Env Sustain", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f));
    specs.push_back (
        floatParam ("pitch_release", "Pitch Env Release", 0.001f, 10.0f, 0.001f, 0.3f, 0.3f));
    specs.push_back (
        floatParam ("pitch_depth", "Pitch Env Depth", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f));
    specs.push_back (choiceParam ("lfo_wave", "LFO Waveform", { "Sine", "Triangle" }, 0));
    specs.push_back (floatParam ("lfo_rate", "LFO Rate", 0.01f, 20.0f, 0.01f, 0.3f, 5.0f));
    specs.push_back (floatParam ("lfo_pitch", "LFO Pitch Depth", 0.0f, 2.0f, 0.01f, 1.0f, 0.0f));
    specs.push_back (floatParam ("lfo_level", "LFO Level Depth", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f));
    specs.push_back (
        choiceParam ("filter_type", "Filter Type", { "Off", "Lowpass", "Highpass" }, 0));
    specs.push_back (
        floatParam ("filter_cutoff", "Filter Cutoff", 20.0f, 20000.0f, 1.0f, 0.3f, 18000.0f));
    specs.push_back (
        floatParam ("filter_reso", "Filter Resonance", 0.5f, 10.0f, 0.01f, 1.0f, 0.707f));
    specs.push_back (floatParam ("rev_mix", "Reverb Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f));
    specs.push_back (floatParam ("rev_size", "Reverb Size", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));
    specs.push_back (floatParam ("rev_damp", "Reverb Damping", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));
    specs.push_back (floatParam ("dly_time", "Delay Time", 1.0f, 1000.0f, 1.0f, 0.3f, 250.0f));
    specs.push_back (floatParam ("dly_fdbk", "Delay Feedback", 0.0f, 0.95f, 0.01f, 1.0f, 0.35f));
    specs.push_back (floatParam ("dly_mix", "Delay Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f));
    specs.push_back (floatParam ("cho_rate", "Chorus Rate", 0.05f, 10.0f, 0.01f, 0.3f, 0.8f));
    specs.push_back (floatParam ("cho_depth", "Chorus Depth", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));
    specs.push_back (floatParam ("cho_mix", "Chorus Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f));
    specs.push_back (floatParam ("master", "Master Volume", 0.0f, 1.0f, 0.01f, 1.0f, 0.8f));
    // In semitones: FmVoice multiplies the bend amount by this, so an amount of 0.5 at the default
    // 2.0 bends by one semitone.
    specs.push_back (floatParam ("bend_range", "Pitch Bend Range", 0.0f, 12.0f, 0.1f, 1.0f, 2.0f));
    specs.push_back (floatParam ("macro_brightness", "Brightness", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));
    specs.push_back (floatParam ("macro_movement", "Movement", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));
    specs.push_back (floatParam ("macro_body", "Body", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));
    specs.push_back (floatParam ("macro_space", "Space", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f));

    // The rows add up to 1 algorithm + 4 x 8 operator + 27 other = 60. Adding or removing a row
    // means changing kNumParameters too; a mismatch shows only in debug builds, as jassert does
    // not check in release builds.
    jassert ((int) specs.size() == kNumParameters);
    return specs;
}
} // namespace

const std::vector<ParameterSpec>& getParameterSpecs()
{
    // Built on the first call, which does the allocating; C++ makes this initialisation happen
    // once even if threads race to it. Later calls return the same vector, so references to its
    // entries stay valid until static objects are destroyed at exit.
    static const std::vector<ParameterSpec> specs = buildSpecs();
    return specs;
}

// Takes a zero-based operator index and writes it one-based: (0, "wave") gives "op1_wave". The
// index is not range-checked, so callers keep to 0 to 3.
juce::String opParamId (int operatorIndex, const char* suffix)
{
    return "op" + juce::String (operatorIndex + 1) + "_" + suffix;
}
} // namespace params
