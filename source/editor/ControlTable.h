#pragma once

#include <array>

// Where the panel's parameter controls sit, in panel coordinates (1024 x 1146).
// y is the top of the control's label; the control itself sits under the label.
// The order of each table is the order of creation, and so the stacking order.
namespace controltable
{
enum class Kind
{
    knob,      // 96 wide: a 12-high name over a rotary slider with its value below
    choice,    // a name over a combo box of the parameter's choices
    macroKnob, // 140 wide: a larger, brighter name over a larger rotary slider
};

struct Placement
{
    const char* parameterId;
    const char* labelText;
    Kind kind;
    int x;
    int y;
    int width;
};

// Header and algorithm section.
inline constexpr Placement kMaster { "master", "Master", Kind::knob, 904, 6, 96 };
inline constexpr Placement kAlgorithm { "algorithm", "Algorithm", Kind::choice, 20, 92, 260 };

// The operator page shows one operator at a time. Its parameter IDs are
// "op" + operator number + "_" + suffix, for example "op3_coarse".
struct OperatorPlacement
{
    const char* suffix;
    const char* labelText;
    Kind kind;
    int x;
    int width;
};

inline constexpr int kOperatorPageY = 322;
inline constexpr int kNumOperatorPageControls = 8;

inline constexpr std::array<OperatorPlacement, kNumOperatorPageControls> kOperatorPage { {
    { "wave", "Waveform", Kind::choice, 20, 132 },
    { "coarse", "Ratio Coarse", Kind::knob, 174, 96 },
    { "fine", "Fine (cents)", Kind::knob, 292, 96 },
    { "level", "Level", Kind::knob, 410, 96 },
    { "attack", "Attack", Kind::knob, 528, 96 },
    { "decay", "Decay", Kind::knob, 646, 96 },
    { "sustain", "Sustain", Kind::knob, 764, 96 },
    { "release", "Release", Kind::knob, 882, 96 },
} };

// Pitch envelope, LFO, filter, effects and macros. "bend_range" has no control.
inline constexpr std::array<Placement, 25> kSectionControls { {
    { "pitch_attack", "Attack", Kind::knob, 20, 460, 96 },
    { "pitch_decay", "Decay", Kind::knob, 124, 460, 96 },
    { "pitch_sustain", "Sustain", Kind::knob, 228, 460, 96 },
    { "pitch_release", "Release", Kind::knob, 332, 460, 96 },
    { "pitch_depth", "Depth (st)", Kind::knob, 436, 460, 96 },
    { "lfo_wave", "LFO Wave", Kind::choice, 20, 600, 132 },
    { "lfo_rate", "Rate (Hz)", Kind::knob, 170, 600, 96 },
    { "lfo_pitch", "Pitch (st)", Kind::knob, 274, 600, 96 },
    { "lfo_level", "Level", Kind::knob, 378, 600, 96 },
    { "filter_type", "Filter", Kind::choice, 560, 460, 132 },
    { "filter_cutoff", "Cutoff (Hz)", Kind::knob, 700, 460, 96 },
    { "filter_reso", "Resonance", Kind::knob, 804, 460, 96 },
    { "rev_mix", "Rev Mix", Kind::knob, 20, 760, 96 },
    { "rev_size", "Rev Size", Kind::knob, 124, 760, 96 },
    { "rev_damp", "Rev Damp", Kind::knob, 228, 760, 96 },
    { "dly_time", "Dly Time (ms)", Kind::knob, 340, 760, 96 },
    { "dly_fdbk", "Dly Fdbk", Kind::knob, 444, 760, 96 },
    { "dly_mix", "Dly Mix", Kind::knob, 548, 760, 96 },
    { "cho_rate", "Cho Rate (Hz)", Kind::knob, 660, 760, 96 },
    { "cho_depth", "Cho Depth", Kind::knob, 764, 760, 96 },
    { "cho_mix", "Cho Mix", Kind::knob, 868, 760, 96 },
    { "macro_brightness", "Brightness", Kind::macroKnob, 40, 894, 140 },
    { "macro_movement", "Movement", Kind::macroKnob, 250, 894, 140 },
    { "macro_body", "Body", Kind::macroKnob, 460, 894, 140 },
    { "macro_space", "Space", Kind::macroKnob, 670, 894, 140 },
} };
} // namespace controltable
