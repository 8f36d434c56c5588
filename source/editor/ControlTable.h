/*
 * Holds the layout and help text of the parameter controls as compile-time tables. Header and
 * section controls have a full position and a complete parameter ID each. The operator page is
 * stored once, as suffixes and columns sharing one y, and serves whichever operator is shown. The
 * tooltip lookup searches the same tables by ID or suffix, so a row's key decides both which
 * control it describes and which help text is found.
 */
#pragma once

#include <array>

// Where the panel's parameter controls sit, in panel coordinates (1024 x 1146).
// y is the top of the control's label; the control itself sits under the label.
// The order of each table is the order of creation, and so the stacking order.
namespace controltable
{
// The kind and the width are stored separately in a row and have to agree: knob rows here are 96
// wide and macro knobs 140, while choices vary from 110 to 260 with the space they have.
enum class Kind
{
    // The name takes the first 12 units below y, so the master knob at y 6 has its slider starting
    // at 18.
    knob,      // 96 wide: a 12-high name over a rotary slider with its value below
    choice,    // a name over a combo box of the parameter's choices
    // The four macros start at 20, 166, 312 and 458: 146 apart, which is the width of 140 plus a
    // gap of 6.
    macroKnob, // 140 wide: a larger, brighter name over a larger rotary slider
};

// Rows fill these fields by position. x, y and width are all plain ints, so swapping two of them
// still compiles and only shows as a misplaced control.
struct Placement
{
    // The key for lookups, as labels repeat: "Brightness" names both a macro and a pressure
    // control, and "Attack" appears for the operators and the pitch envelope.
    const char* parameterId;
    const char* labelText;
    Kind kind;
    int x;
    // Controls in one row share this value, such as 760 for all the effects; the voice mode column
    // instead keeps x at 320 and steps down through 66, 120 and 176.
    int y;
    int width;
    // Long texts are split into adjacent literals that the compiler joins without a separator, so
    // each piece needs its own space at the break. A row may leave the text out, which gives a
    // null pointer.
    const char* tooltip = nullptr; // shown on hovering over the control and its name
};

// Header and algorithm section.
inline constexpr Placement kMaster {
    "master",
    "Master",
    Kind::knob,
    904,
    6,
    96,
    "Master volume of the whole instrument (kept when a preset is recalled)"
};
// Spans 20 to 280, which leaves 40 units before the voice mode column at 320.
inline constexpr Placement kAlgorithm {
    "algorithm",
    "Algorithm",
    Kind::choice,
    20,
    92,
    260,
    "How the four operators modulate each other: a > b means a modulates b; carriers are heard"
};

// The operator page shows one operator at a time. Its parameter IDs are
// "op" + operator number + "_" + suffix, for example "op3_coarse".
struct OperatorPlacement
{
    // Only the part after the underscore: "coarse" stands for "op1_coarse", "op2_coarse" and so
    // on, so one row describes that control for every operator.
    const char* suffix;
    const char* labelText;
    Kind kind;
    // No y follows, unlike in Placement: in a row such as 20, 132 the second number is the width.
    int x;
    int width;
    const char* tooltip = nullptr;
};

// The label top for the whole operator page, kept outside the rows because they lie on a single
// line.
inline constexpr int kOperatorPageY = 322;
// Has to match the number of rows below. Too many rows fail to compile, but too few compile and
// leave entries at the end with null suffix and label.
inline constexpr int kNumOperatorPageControls = 9;

// The knobs step by 104, their width of 96 plus a gap of 8: 164, 268, 372 and on to 892. The last
// one ends at 988, inside the panel's 1024. The waveform box ends at 152, 12 before the first
// knob.
inline constexpr std::array<OperatorPlacement, kNumOperatorPageControls> kOperatorPage { {
    { "wave", "Waveform", Kind::choice, 20, 132, "Waveform of this operator" },
    { "coarse", "Ratio Coarse", Kind::knob, 164, 96,
      "Frequency of this operator as a ratio of the played note's frequency" },
    { "fine", "Fine (cents)", Kind::knob, 268, 96, "Fine tuning of this operator's ratio" },
    { "level", "Level", Kind::knob, 372, 96,
      "Output level of this operator: loudness for a carrier, modulation depth (brightness) for a "
      "modulator" },
    { "velocity", "Velocity", Kind::knob, 476, 96,
      "How much the touch scales this operator's level: on a modulator a harder touch "
      "brightens, on a carrier it plays louder. 0: the level is the same at any velocity" },
    { "attack", "Attack", Kind::knob, 580, 96,
      "Time this operator's envelope takes to rise to full level" },
    { "decay", "Decay", Kind::knob, 684, 96,
      "Time this operator's envelope takes to fall from full to the sustain level" },
    { "sustain", "Sustain", Kind::knob, 788, 96,
      "Level this operator's envelope holds while the key is down" },
    { "release", "Release", Kind::knob, 892, 96,
      "Time this operator's envelope takes to fade after the key is released" },
} };

// Voice mode and glide, pitch envelope, LFO, filter, effects, macros and pressure.
// "bend_range" has no control.
inline constexpr std::array<Placement, 31> kSectionControls { {
    { "voice_mode", "Voice Mode", Kind::choice, 320, 66, 110,
      "Poly plays chords. Mono plays one note at a time, the last key pressed; releasing it "
      "goes back to a key still held. Legato is Mono whose envelopes restart only on a note "
      "played with no other key held" },
    { "glide_mode", "Glide Mode", Kind::choice, 320, 120, 110,
      "Always: every note glides from the last one. Only legato: only a note played while "
      "another key is held" },
    { "glide_time", "Glide Time", Kind::knob, 320, 176, 96,
      "The time a glide takes into the new note's pitch, whatever the interval; 0: no glide" },
    { "pitch_attack", "Attack", Kind::knob, 20, 460, 96,
      "Time the pitch envelope takes to reach its full depth" },
    { "pitch_decay", "Decay", Kind::knob, 124, 460, 96,
      "Time the pitch envelope takes to fall to its sustain level" },
    { "pitch_sustain", "Sustain", Kind::knob, 228, 460, 96,
      "Share of the depth the pitch envelope holds while the key is down" },
    { "pitch_release", "Release", Kind::knob, 332, 460, 96,
      "Time the pitch envelope takes to return after the key is released" },
    { "pitch_depth", "Depth (st)", Kind::knob, 436, 460, 96,
      "How far the pitch envelope bends the note at its peak (negative bends down)" },
    { "lfo_wave", "LFO Wave", Kind::choice, 20, 600, 112,
      "Shape of the LFO, which the mod wheel brings in" },
    { "lfo_rate", "Rate (Hz)", Kind::knob, 140, 600, 96, "Speed of the LFO" },
    { "lfo_pitch", "Pitch (st)", Kind::knob, 240, 600, 96,
      "Vibrato depth with the mod wheel fully up" },
    { "lfo_level", "Level", Kind::knob, 340, 600, 96, "Tremolo depth with the mod wheel fully up" },
    { "lfo_amount", "Amount", Kind::knob, 440, 600, 96,
      "The LFO's depth with the mod wheel down; the wheel adds the rest up to full depth" },
    { "filter_type", "Filter", Kind::choice, 560, 460, 132,
      "Filter after the voices: off, low-pass (darker) or high-pass (thinner)" },
    { "filter_cutoff", "Cutoff (Hz)", Kind::knob, 700, 460, 96,
      "Frequency where the filter starts to cut" },
    { "filter_reso", "Resonance", Kind::knob, 804, 460, 96,
      "Emphasis at the cutoff frequency (0.71 is flat)" },
    { "rev_mix", "Rev Mix", Kind::knob, 20, 760, 96, "Share of reverb in the output" },
    { "rev_size", "Rev Size", Kind::knob, 124, 760, 96,
      "Size of the reverb's room: longer tails when larger" },
    { "rev_damp", "Rev Damp", Kind::knob, 228, 760, 96, "How quickly the reverb's highs die away" },
    { "dly_time", "Dly Time (ms)", Kind::knob, 340, 760, 96, "Time between the delay's echoes" },
    { "dly_fdbk", "Dly Fdbk", Kind::knob, 444, 760, 96,
      "How much of each echo comes back as the next one" },
    { "dly_mix", "Dly Mix", Kind::knob, 548, 760, 96, "Share of the echoes in the output" },
    { "cho_rate", "Cho Rate (Hz)", Kind::knob, 660, 760, 96, "Speed of the chorus's sweep" },
    { "cho_depth", "Cho Depth", Kind::knob, 764, 760, 96, "Width of the chorus's sweep" },
    { "cho_mix", "Cho Mix", Kind::knob, 868, 760, 96, "Share of chorus in the output" },
    { "macro_brightness", "Brightness", Kind::macroKnob, 20, 894, 140,
      "Brightness macro: turns many settings at once towards a duller or brighter tone" },
    { "macro_movement", "Movement", Kind::macroKnob, 166, 894, 140,
      "Movement macro: less or more motion (vibrato, chorus, echoes)" },
    { "macro_body", "Body", Kind::macroKnob, 312, 894, 140,
      "Body macro: a thinner or fuller, longer tone" },
    { "macro_space", "Space", Kind::macroKnob, 458, 894, 140,
      "Space macro: a drier or more distant sound (reverb and delay)" },
    { "pressure_vibrato", "Vibrato", Kind::knob, 624, 900, 96,
      "How much channel pressure or aftertouch deepens the vibrato, as the mod wheel does" },
    { "pressure_brightness", "Brightness", Kind::knob, 724, 900, 96,
      "How much channel pressure or aftertouch raises the modulators' levels, as the "
      "Brightness macro does" },
} };
} // namespace controltable
