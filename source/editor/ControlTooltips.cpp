#include "editor/ControlTooltips.h"

#include "engine/ParameterTable.h"

namespace
{
struct Text
{
    const char* key; // a parameter ID, or "op_" + suffix for every operator's control
    const char* what;
    const char* unit; // after the range; "" for none
};

// clang-format off
constexpr Text kTexts[] = {
    { "master", "Master volume of the whole instrument (kept when a preset is recalled)", "" },
    { "algorithm", "How the four operators modulate each other: a > b means a modulates b; carriers are heard", "" },
    { "op_wave", "Waveform of this operator", "" },
    { "op_coarse", "Frequency of this operator as a ratio of the played note's frequency", "times the note's frequency" },
    { "op_fine", "Fine tuning of this operator's ratio", "cents" },
    { "op_level", "Output level of this operator: loudness for a carrier, modulation depth (brightness) for a modulator", "0 = silent, 1 = full" },
    { "op_attack", "Time this operator's envelope takes to rise to full level", "s" },
    { "op_decay", "Time this operator's envelope takes to fall from full to the sustain level", "s" },
    { "op_sustain", "Level this operator's envelope holds while the key is down", "fraction of full level" },
    { "op_release", "Time this operator's envelope takes to fade after the key is released", "s" },
    { "pitch_attack", "Time the pitch envelope takes to reach its full depth", "s" },
    { "pitch_decay", "Time the pitch envelope takes to fall to its sustain level", "s" },
    { "pitch_sustain", "Share of the depth the pitch envelope holds while the key is down", "fraction of the depth" },
    { "pitch_release", "Time the pitch envelope takes to return after the key is released", "s" },
    { "pitch_depth", "How far the pitch envelope bends the note at its peak (negative bends down)", "semitones" },
    { "lfo_wave", "Shape of the LFO, which the mod wheel brings in", "" },
    { "lfo_rate", "Speed of the LFO", "Hz" },
    { "lfo_pitch", "Vibrato depth with the mod wheel fully up", "semitones" },
    { "lfo_level", "Tremolo depth with the mod wheel fully up", "0 = none, 1 = full" },
    { "filter_type", "Filter after the voices: off, low-pass (darker) or high-pass (thinner)", "" },
    { "filter_cutoff", "Frequency where the filter starts to cut", "Hz" },
    { "filter_reso", "Emphasis at the cutoff frequency (0.71 is flat)", "Q" },
    { "rev_mix", "Share of reverb in the output", "0 = dry, 1 = all reverb" },
    { "rev_size", "Size of the reverb's room: longer tails when larger", "0 = small, 1 = large" },
    { "rev_damp", "How quickly the reverb's highs die away", "0 = bright, 1 = dark" },
    { "dly_time", "Time between the delay's echoes", "ms" },
    { "dly_fdbk", "How much of each echo comes back as the next one", "0 = one echo, 0.95 = long trail" },
    { "dly_mix", "Share of the echoes in the output", "0 = dry, 1 = all echoes" },
    { "cho_rate", "Speed of the chorus's sweep", "Hz" },
    { "cho_depth", "Width of the chorus's sweep", "0 = none, 1 = widest" },
    { "cho_mix", "Share of chorus in the output", "0 = dry, 1 = all chorus" },
    { "macro_brightness", "Brightness macro: turns many settings at once towards a duller or brighter tone", "0.5 = neutral" },
    { "macro_movement", "Movement macro: less or more motion (vibrato, chorus, echoes)", "0.5 = neutral" },
    { "macro_body", "Body macro: a thinner or fuller, longer tone", "0.5 = neutral" },
    { "macro_space", "Space macro: a drier or more distant sound (reverb and delay)", "0.5 = neutral" },
};
// clang-format on

// "op3_level" -> "op_level"; other IDs stay as they are.
juce::String keyOf (const juce::String& parameterID)
{
    if (parameterID.startsWith ("op") && parameterID.length() > 4 &&
        juce::CharacterFunctions::isDigit (parameterID[2]) && parameterID[3] == '_')
        return "op_" + parameterID.substring (4);

    return parameterID;
}

const Text* findText (const juce::String& parameterID)
{
    const auto key = keyOf (parameterID);

    for (const auto& t : kTexts)
        if (key == t.key)
            return &t;

    return nullptr;
}

// 0.25, 16, 0.001, 20000: no trailing zeros.
juce::String number (float v)
{
    auto text = juce::String (v, 3);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}
} // namespace

namespace controltooltips
{
juce::String describe (const juce::String& parameterID)
{
    const auto* t = findText (parameterID);
    return t != nullptr ? juce::String::fromUTF8 (t->what) : juce::String();
}

juce::String tooltipFor (const juce::String& parameterID)
{
    const auto* row = params::findParameterRow (parameterID.toRawUTF8());
    const auto* t = findText (parameterID);
    juce::String text = t != nullptr ? juce::String::fromUTF8 (t->what)
                                     : (row != nullptr ? juce::String (row->name) : parameterID);

    if (row == nullptr)
        return text;

    if (row->type == params::ValueType::choice)
    {
        juce::StringArray choices;
        for (int i = 0; i < row->numChoices; ++i)
            choices.add (row->choices[i]);
        return text + "\nChoices: " + choices.joinIntoString (", ");
    }

    text << "\nRange: " << number (row->start) << " to " << number (row->end);

    if (t != nullptr && *t->unit != '\0')
    {
        const juce::String unit (t->unit);
        // A unit symbol follows the number; a longer note goes in brackets.
        text << (unit.containsChar (' ') || unit.containsChar ('=') ? " (" + unit + ")"
                                                                    : " " + unit);
    }

    return text;
}
} // namespace controltooltips
