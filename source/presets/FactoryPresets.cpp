#include "presets/FactoryPresets.h"

// The factory bank. Each preset lists only the parameters that differ from their
// defaults (recall resets everything first), in plain units: seconds for envelope
// times, hertz for the cutoff, choice indexes for the algorithm, waves and filter
// type. The lists are grouped by category below; the table at the end puts them at
// their bank indexes.
//
// Levels: a note's output is about 0.7 x velocity x the sum of the carrier levels
// (after the Body macro: level + 0.5 x (body - 0.5)), so the carrier levels set each
// preset's loudness. They were trimmed by measurement (velmora-render --audition) so that every
// preset's category phrase plays within a few dB of the bank's median RMS level and within
// 2.5 LU of its median integrated loudness (BS.1770, which hears the lowest octaves as the ear
// does: a sub bass needs more RMS than a lead to sound as loud). Where the carriers were
// already at full level, less reverb and delay (whose mix takes from the dry sound), a
// brighter modulator or a quicker swell gave the rest.

namespace presets
{
namespace
{
//==============================================================================
// Bass (0-9, 64-73): carriers at the note or an octave below, modulators that die within a few
// hundred milliseconds for the pluck, a low-pass between 300 Hz and 1.5 kHz and little or no
// reverb.

// Sub Boom (0): two sub-octave carriers, each under a gently decaying modulator, held and
// low-passed.
const ParamOverride kSubBoom[] = {
    { "algorithm", 2 },       { "op1_coarse", 0.5 },   { "op1_level", 0.95 },
    { "op1_attack", 0.005 },  { "op1_decay", 0.35 },   { "op1_sustain", 0.9 },
    { "op1_release", 0.25 },  { "op2_level", 0.45 },   { "op2_decay", 0.3 },
    { "op2_sustain", 0.8 },   { "op2_release", 0.25 }, { "op3_coarse", 0.5 },
    { "op3_level", 0.75 },    { "op3_attack", 0.005 }, { "op3_decay", 0.35 },
    { "op3_sustain", 0.9 },   { "op3_release", 0.25 }, { "op4_level", 0.3 },
    { "op4_decay", 0.3 },     { "op4_sustain", 0.8 },  { "filter_type", 1 },
    { "filter_cutoff", 420 }, { "filter_reso", 1.5 },  { "macro_body", 0.85 },
    { "master", 0.85 },
};

// FM Punch (1): a 4 > 3 > 2 > 1 stack whose modulators die within 0.15 s: a hard, bright attack
// over a plain sine body.
const ParamOverride kFMPunch[] = {
    { "algorithm", 1 },      { "op1_level", 0.63 },       { "op1_attack", 0.002 },
    { "op1_decay", 0.4 },    { "op1_sustain", 0.7 },      { "op1_release", 0.15 },
    { "op2_level", 0.55 },   { "op2_attack", 0.002 },     { "op2_decay", 0.12 },
    { "op2_sustain", 0.15 }, { "op2_release", 0.15 },     { "op3_coarse", 2 },
    { "op3_level", 0.3 },    { "op3_attack", 0.002 },     { "op3_decay", 0.08 },
    { "op3_sustain", 0 },    { "op3_release", 0.1 },      { "op4_level", 0.2 },
    { "op4_attack", 0.002 }, { "op4_decay", 0.05 },       { "op4_sustain", 0 },
    { "op4_release", 0.1 },  { "filter_type", 1 },        { "filter_cutoff", 900 },
    { "filter_reso", 1.2 },  { "macro_brightness", 0.6 }, { "op1_velocity", 0.2 },
    { "op2_velocity", 0.6 }, { "op3_velocity", 0.6 },     { "op4_velocity", 0.6 },
};

// Acid Growl (2): a saw carrier pushed by a decaying 1:1 modulator into a resonant low-pass.
const ParamOverride kAcidGrowl[] = {
    { "algorithm", 1 },       { "op1_wave", 3 },       { "op1_level", 0.58 },
    { "op1_attack", 0.002 },  { "op1_decay", 0.3 },    { "op1_sustain", 0.6 },
    { "op1_release", 0.12 },  { "op2_level", 0.45 },   { "op2_attack", 0.002 },
    { "op2_decay", 0.18 },    { "op2_sustain", 0.2 },  { "op2_release", 0.12 },
    { "op3_coarse", 3 },      { "op3_level", 0.25 },   { "op3_attack", 0.002 },
    { "op3_decay", 0.1 },     { "op3_sustain", 0 },    { "op3_release", 0.1 },
    { "op4_level", 0.15 },    { "op4_attack", 0.002 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },     { "op4_release", 0.1 },  { "filter_type", 1 },
    { "filter_cutoff", 700 }, { "filter_reso", 6 },    { "macro_brightness", 0.65 },
    { "op1_velocity", 0.2 },  { "op2_velocity", 0.6 }, { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Round Bass (3): a softly modulated sine at the note over a clean sine an octave below.
const ParamOverride kRoundBass[] = {
    { "algorithm", 2 },       { "op1_level", 0.54 },   { "op1_attack", 0.004 },
    { "op1_decay", 0.5 },     { "op1_sustain", 0.75 }, { "op1_release", 0.15 },
    { "op2_level", 0.25 },    { "op2_attack", 0.004 }, { "op2_decay", 0.2 },
    { "op2_sustain", 0.2 },   { "op2_release", 0.15 }, { "op3_coarse", 0.5 },
    { "op3_level", 0.35 },    { "op3_attack", 0.004 }, { "op3_decay", 0.6 },
    { "op3_sustain", 0.9 },   { "op3_release", 0.15 }, { "op4_coarse", 0.5 },
    { "op4_level", 0.1 },     { "op4_attack", 0.004 }, { "op4_decay", 0.3 },
    { "op4_sustain", 0.3 },   { "op4_release", 0.15 }, { "filter_type", 1 },
    { "filter_cutoff", 500 }, { "filter_reso", 0.9 },  { "macro_body", 0.6 },
};

// Slap Bass (4): a 1:1 modulator (pushed by a 3:1) snaps op1 for a few tens of milliseconds while a
// 2:1 one adds the click.
const ParamOverride kSlapBass[] = {
    { "algorithm", 5 },        { "op1_level", 0.67 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.35 },     { "op1_sustain", 0.4 },  { "op1_release", 0.1 },
    { "op2_coarse", 2 },       { "op2_level", 0.25 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.08 },     { "op2_sustain", 0 },    { "op2_release", 0.08 },
    { "op3_level", 0.6 },      { "op3_attack", 0.001 }, { "op3_decay", 0.06 },
    { "op3_sustain", 0.1 },    { "op3_release", 0.08 }, { "op4_coarse", 3 },
    { "op4_level", 0.3 },      { "op4_attack", 0.001 }, { "op4_decay", 0.04 },
    { "op4_sustain", 0 },      { "op4_release", 0.08 }, { "filter_type", 1 },
    { "filter_cutoff", 1500 }, { "filter_reso", 1.5 },  { "macro_brightness", 0.6 },
    { "op1_velocity", 0.2 },   { "op2_velocity", 0.6 }, { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Dub Sub (5): a sub-octave sine with only a breath of modulation, held long, in a touch of room.
const ParamOverride kDubSub[] = {
    { "algorithm", 1 },       { "op1_coarse", 0.5 },   { "op1_level", 0.85 },
    { "op1_attack", 0.005 },  { "op1_decay", 0.6 },    { "op1_sustain", 0.85 },
    { "op1_release", 0.3 },   { "op2_coarse", 0.5 },   { "op2_level", 0.15 },
    { "op2_attack", 0.005 },  { "op2_decay", 0.3 },    { "op2_sustain", 0.3 },
    { "op2_release", 0.3 },   { "op3_level", 0.1 },    { "op3_attack", 0.005 },
    { "op3_decay", 0.2 },     { "op3_sustain", 0 },    { "op3_release", 0.3 },
    { "op4_level", 0.05 },    { "op4_attack", 0.005 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },     { "op4_release", 0.3 },  { "filter_type", 1 },
    { "filter_cutoff", 300 }, { "rev_mix", 0.1 },      { "rev_size", 0.6 },
    { "macro_body", 0.6 },
};

// Metal Bass (6): a 3.5 modulator gives a clangy, inharmonic bite that the low-pass tames.
const ParamOverride kMetalBass[] = {
    { "algorithm", 1 },        { "op1_level", 0.54 },   { "op1_attack", 0.002 },
    { "op1_decay", 0.4 },      { "op1_sustain", 0.65 }, { "op1_release", 0.15 },
    { "op2_coarse", 3.5 },     { "op2_level", 0.4 },    { "op2_attack", 0.002 },
    { "op2_decay", 0.2 },      { "op2_sustain", 0.25 }, { "op2_release", 0.15 },
    { "op3_level", 0.25 },     { "op3_attack", 0.002 }, { "op3_decay", 0.12 },
    { "op3_sustain", 0 },      { "op3_release", 0.1 },  { "op4_coarse", 2 },
    { "op4_level", 0.1 },      { "op4_attack", 0.002 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 0.1 },  { "filter_type", 1 },
    { "filter_cutoff", 1400 }, { "filter_reso", 2 },    { "macro_brightness", 0.55 },
    { "op1_velocity", 0.2 },   { "op2_velocity", 0.6 }, { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Funk Bass (7): two carriers: op1 popped by op3 and a square op2 barked by op4, into a peaky
// low-pass.
const ParamOverride kFunkBass[] = {
    { "algorithm", 9 },        { "op1_level", 0.49 },   { "op1_attack", 0.002 },
    { "op1_decay", 0.3 },      { "op1_sustain", 0.5 },  { "op1_release", 0.1 },
    { "op2_wave", 2 },         { "op2_level", 0.29 },   { "op2_attack", 0.002 },
    { "op2_decay", 0.25 },     { "op2_sustain", 0.4 },  { "op2_release", 0.1 },
    { "op3_level", 0.45 },     { "op3_attack", 0.002 }, { "op3_decay", 0.1 },
    { "op3_sustain", 0.1 },    { "op3_release", 0.1 },  { "op4_coarse", 2 },
    { "op4_level", 0.3 },      { "op4_attack", 0.002 }, { "op4_decay", 0.08 },
    { "op4_sustain", 0.05 },   { "op4_release", 0.1 },  { "filter_type", 1 },
    { "filter_cutoff", 1200 }, { "filter_reso", 3 },    { "op1_velocity", 0.2 },
    { "op2_velocity", 0.2 },   { "op3_velocity", 0.6 }, { "op4_velocity", 0.6 },
};

// Deep House Bass (8): a warm 1:1 carrier and a sub-octave carrier, rounded by a resonant low-pass.
const ParamOverride kDeepHouseBass[] = {
    { "algorithm", 2 },      { "op1_level", 0.6 },    { "op1_attack", 0.003 },
    { "op1_decay", 0.35 },   { "op1_sustain", 0.6 },  { "op1_release", 0.18 },
    { "op2_level", 0.3 },    { "op2_attack", 0.003 }, { "op2_decay", 0.25 },
    { "op2_sustain", 0.25 }, { "op2_release", 0.18 }, { "op3_coarse", 0.5 },
    { "op3_level", 0.34 },   { "op3_attack", 0.003 }, { "op3_decay", 0.5 },
    { "op3_sustain", 0.85 }, { "op3_release", 0.18 }, { "op4_level", 0.15 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.15 },   { "op4_sustain", 0.1 },
    { "op4_release", 0.18 }, { "filter_type", 1 },    { "filter_cutoff", 600 },
    { "filter_reso", 2 },    { "macro_body", 0.55 },
};

// Reese Bass (9): two saws 24 cents apart beat slowly against each other.
const ParamOverride kReeseBass[] = {
    { "algorithm", 7 },      { "op1_wave", 3 },        { "op1_fine", -12 },
    { "op1_level", 0.45 },   { "op1_attack", 0.004 },  { "op1_decay", 0.5 },
    { "op1_sustain", 0.85 }, { "op1_release", 0.2 },   { "op2_wave", 3 },
    { "op2_fine", 12 },      { "op2_level", 0.45 },    { "op2_attack", 0.004 },
    { "op2_decay", 0.5 },    { "op2_sustain", 0.85 },  { "op2_release", 0.2 },
    { "op3_fine", 12 },      { "op3_level", 0.2 },     { "op3_attack", 0.004 },
    { "op3_decay", 0.4 },    { "op3_sustain", 0.5 },   { "op3_release", 0.2 },
    { "op4_coarse", 0.5 },   { "op4_level", 0.1 },     { "op4_attack", 0.004 },
    { "op4_decay", 0.3 },    { "op4_sustain", 0.3 },   { "op4_release", 0.2 },
    { "filter_type", 1 },    { "filter_cutoff", 800 }, { "filter_reso", 1.8 },
};

// Warehouse Sub (64): a deep sub-octave sine with a short modulated edge for the attack.
const ParamOverride kWarehouseSub[] = {
    { "algorithm", 1 },       { "op1_coarse", 0.5 },   { "op1_level", 0.57 },
    { "op1_attack", 0.003 },  { "op1_decay", 0.5 },    { "op1_sustain", 0.9 },
    { "op1_release", 0.2 },   { "op2_level", 0.2 },    { "op2_attack", 0.003 },
    { "op2_decay", 0.15 },    { "op2_sustain", 0.1 },  { "op2_release", 0.2 },
    { "op3_coarse", 2 },      { "op3_level", 0.1 },    { "op3_attack", 0.003 },
    { "op3_decay", 0.1 },     { "op3_sustain", 0 },    { "op3_release", 0.2 },
    { "op4_level", 0.05 },    { "op4_attack", 0.003 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },     { "op4_release", 0.2 },  { "filter_type", 1 },
    { "filter_cutoff", 350 }, { "filter_reso", 1.2 },  { "master", 0.8 },
    { "macro_body", 0.6 },
};

// Rubber Bass (65): a quick two-semitone pitch drop and a decaying modulator give the bouncy
// attack.
const ParamOverride kRubberBass[] = {
    { "algorithm", 1 },      { "op1_level", 0.9 },      { "op1_attack", 0.002 },
    { "op1_decay", 0.25 },   { "op1_sustain", 0.5 },    { "op1_release", 0.1 },
    { "op2_level", 0.4 },    { "op2_attack", 0.002 },   { "op2_decay", 0.15 },
    { "op2_sustain", 0.2 },  { "op2_release", 0.1 },    { "op3_level", 0.2 },
    { "op3_attack", 0.002 }, { "op3_decay", 0.1 },      { "op3_sustain", 0 },
    { "op3_release", 0.1 },  { "op4_level", 0.1 },      { "op4_attack", 0.002 },
    { "op4_decay", 0.08 },   { "op4_sustain", 0 },      { "op4_release", 0.1 },
    { "pitch_depth", 3 },    { "pitch_attack", 0.001 }, { "pitch_decay", 0.06 },
    { "filter_type", 1 },    { "filter_cutoff", 700 },  { "filter_reso", 3 },
    { "op1_velocity", 0.2 }, { "op2_velocity", 0.6 },   { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Grime Bass (66): a square carrier with a sustained octave modulator: a hollow, growling tone.
const ParamOverride kGrimeBass[] = {
    { "algorithm", 1 },          { "op1_wave", 2 },         { "op1_level", 0.4 },
    { "op1_attack", 0.002 },     { "op1_decay", 0.3 },      { "op1_sustain", 0.7 },
    { "op1_release", 0.1 },      { "op2_coarse", 2 },       { "op2_level", 0.5 },
    { "op2_attack", 0.002 },     { "op2_decay", 0.3 },      { "op2_sustain", 0.4 },
    { "op2_release", 0.1 },      { "op3_level", 0.3 },      { "op3_attack", 0.002 },
    { "op3_decay", 0.3 },        { "op3_sustain", 0.3 },    { "op3_release", 0.1 },
    { "op4_coarse", 3 },         { "op4_level", 0.15 },     { "op4_attack", 0.002 },
    { "op4_decay", 0.2 },        { "op4_sustain", 0 },      { "op4_release", 0.1 },
    { "filter_type", 1 },        { "filter_cutoff", 1100 }, { "filter_reso", 3.5 },
    { "macro_brightness", 0.6 },
};

// Donk Bass (67): a short octave blip of the pitch envelope and a fast-dying octave modulator: the
// hollow donk.
const ParamOverride kDonkBass[] = {
    { "algorithm", 1 },       { "op1_level", 0.73 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.18 },    { "op1_sustain", 0.2 },  { "op1_release", 0.08 },
    { "op2_coarse", 2 },      { "op2_level", 0.45 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.06 },    { "op2_sustain", 0 },    { "op2_release", 0.08 },
    { "op3_level", 0.2 },     { "op3_attack", 0.001 }, { "op3_decay", 0.05 },
    { "op3_sustain", 0 },     { "op3_release", 0.08 }, { "op4_level", 0.1 },
    { "op4_attack", 0.001 },  { "op4_decay", 0.04 },   { "op4_sustain", 0 },
    { "op4_release", 0.08 },  { "pitch_depth", 12 },   { "pitch_attack", 0.001 },
    { "pitch_decay", 0.015 }, { "filter_type", 1 },    { "filter_cutoff", 1400 },
    { "filter_reso", 2.5 },   { "op1_velocity", 0.2 }, { "op2_velocity", 0.6 },
    { "op3_velocity", 0.6 },  { "op4_velocity", 0.6 },
};

// Wobble Bass (68): a saw carrier with a sustained growl; the mod wheel brings in a triangle
// tremolo at 3 Hz.
const ParamOverride kWobbleBass[] = {
    { "algorithm", 1 },        { "op1_wave", 3 },        { "op1_level", 0.57 },
    { "op1_attack", 0.003 },   { "op1_decay", 0.3 },     { "op1_sustain", 0.8 },
    { "op1_release", 0.12 },   { "op2_level", 0.55 },    { "op2_attack", 0.003 },
    { "op2_decay", 0.3 },      { "op2_sustain", 0.6 },   { "op2_release", 0.12 },
    { "op3_coarse", 0.5 },     { "op3_level", 0.25 },    { "op3_attack", 0.003 },
    { "op3_decay", 0.3 },      { "op3_sustain", 0.5 },   { "op3_release", 0.12 },
    { "op4_coarse", 2 },       { "op4_level", 0.1 },     { "op4_attack", 0.003 },
    { "op4_decay", 0.2 },      { "op4_sustain", 0.3 },   { "op4_release", 0.12 },
    { "lfo_wave", 1 },         { "lfo_rate", 3 },        { "lfo_level", 0.6 },
    { "filter_type", 1 },      { "filter_cutoff", 900 }, { "filter_reso", 4 },
    { "macro_movement", 0.6 },
};

// Mono Bass (69): a saw through a low-pass with a short modulated edge: the plain analogue bass,
// one note at a time, sliding between overlapping notes; a harder touch bites more.
const ParamOverride kMonoBass[] = {
    { "algorithm", 1 },      { "op1_wave", 3 },       { "op1_level", 0.95 },
    { "op1_attack", 0.002 }, { "op1_decay", 0.3 },    { "op1_sustain", 0.75 },
    { "op1_release", 0.1 },  { "op2_level", 0.2 },    { "op2_attack", 0.002 },
    { "op2_decay", 0.15 },   { "op2_sustain", 0.1 },  { "op2_release", 0.1 },
    { "op3_level", 0.1 },    { "op3_attack", 0.002 }, { "op3_decay", 0.1 },
    { "op3_sustain", 0 },    { "op3_release", 0.1 },  { "op4_level", 0.05 },
    { "op4_attack", 0.002 }, { "op4_decay", 0.1 },    { "op4_sustain", 0 },
    { "op4_release", 0.1 },  { "filter_type", 1 },    { "filter_cutoff", 650 },
    { "filter_reso", 2.2 },  { "voice_mode", 1 },     { "glide_time", 0.04 },
    { "op1_velocity", 0.3 }, { "op2_velocity", 0.7 }, { "op3_velocity", 0.7 },
    { "op4_velocity", 0.7 },
};

// Tape Bass (70): a triangle and a sub sine a few cents apart, with slow chorus for tape wobble.
const ParamOverride kTapeBass[] = {
    { "algorithm", 2 },       { "op1_wave", 1 },           { "op1_fine", -4 },
    { "op1_level", 0.86 },    { "op1_attack", 0.004 },     { "op1_decay", 0.5 },
    { "op1_sustain", 0.7 },   { "op1_release", 0.15 },     { "op2_fine", -4 },
    { "op2_level", 0.2 },     { "op2_attack", 0.004 },     { "op2_decay", 0.2 },
    { "op2_sustain", 0.2 },   { "op2_release", 0.15 },     { "op3_coarse", 0.5 },
    { "op3_fine", 4 },        { "op3_level", 0.55 },       { "op3_attack", 0.004 },
    { "op3_decay", 0.6 },     { "op3_sustain", 0.8 },      { "op3_release", 0.15 },
    { "op4_level", 0.1 },     { "op4_attack", 0.004 },     { "op4_decay", 0.2 },
    { "op4_sustain", 0.2 },   { "op4_release", 0.15 },     { "filter_type", 1 },
    { "filter_cutoff", 450 }, { "filter_reso", 0.8 },      { "cho_rate", 0.3 },
    { "cho_mix", 0.15 },      { "macro_brightness", 0.4 },
};

// 808 Glide (71): a long sub-octave boom whose pitch falls five semitones into the note; played
// legato, each overlapping note slides into the next without a new hit.
const ParamOverride k808Glide[] = {
    { "algorithm", 1 },        { "op1_coarse", 0.5 },   { "op1_level", 0.92 },
    { "op1_attack", 0.001 },   { "op1_decay", 1.2 },    { "op1_sustain", 0.4 },
    { "op1_release", 0.4 },    { "op2_level", 0.12 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.1 },      { "op2_sustain", 0 },    { "op2_release", 0.4 },
    { "op3_coarse", 2 },       { "op3_level", 0.08 },   { "op3_attack", 0.001 },
    { "op3_decay", 0.08 },     { "op3_sustain", 0 },    { "op3_release", 0.4 },
    { "op4_level", 0.05 },     { "op4_attack", 0.001 }, { "op4_decay", 0.05 },
    { "op4_sustain", 0 },      { "op4_release", 0.4 },  { "pitch_depth", 5 },
    { "pitch_attack", 0.001 }, { "pitch_decay", 0.12 }, { "filter_type", 1 },
    { "filter_cutoff", 500 },  { "filter_reso", 1.2 },  { "master", 0.8 },
    { "voice_mode", 2 },       { "glide_time", 0.09 },  { "op2_velocity", 0.5 },
};

// Garage Bass (72): a modulated carrier at the note plus a square sub an octave down, through a
// peaky low-pass.
const ParamOverride kGarageBass[] = {
    { "algorithm", 3 },      { "op1_level", 0.57 },     { "op1_attack", 0.002 },
    { "op1_decay", 0.3 },    { "op1_sustain", 0.6 },    { "op1_release", 0.12 },
    { "op2_wave", 2 },       { "op2_coarse", 0.5 },     { "op2_level", 0.24 },
    { "op2_attack", 0.002 }, { "op2_decay", 0.4 },      { "op2_sustain", 0.7 },
    { "op2_release", 0.12 }, { "op3_level", 0.4 },      { "op3_attack", 0.002 },
    { "op3_decay", 0.2 },    { "op3_sustain", 0.3 },    { "op3_release", 0.12 },
    { "op4_coarse", 2 },     { "op4_level", 0.2 },      { "op4_attack", 0.002 },
    { "op4_decay", 0.1 },    { "op4_sustain", 0 },      { "op4_release", 0.12 },
    { "filter_type", 1 },    { "filter_cutoff", 1000 }, { "filter_reso", 2.8 },
    { "op1_velocity", 0.2 }, { "op2_velocity", 0.2 },   { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Cold Bass (73): a glassy octave modulator and a little 3.5 shimmer, chorused, for a thin, cold
// tone.
const ParamOverride kColdBass[] = {
    { "algorithm", 1 },        { "op1_level", 0.67 },   { "op1_attack", 0.003 },
    { "op1_decay", 0.4 },      { "op1_sustain", 0.7 },  { "op1_release", 0.18 },
    { "op2_coarse", 2 },       { "op2_level", 0.35 },   { "op2_attack", 0.003 },
    { "op2_decay", 0.3 },      { "op2_sustain", 0.3 },  { "op2_release", 0.18 },
    { "op3_coarse", 3.5 },     { "op3_level", 0.1 },    { "op3_attack", 0.003 },
    { "op3_decay", 0.2 },      { "op3_sustain", 0 },    { "op3_release", 0.18 },
    { "op4_level", 0.05 },     { "op4_attack", 0.003 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 0.18 }, { "filter_type", 1 },
    { "filter_cutoff", 1300 }, { "filter_reso", 1.5 },  { "cho_mix", 0.2 },
    { "rev_mix", 0.12 },       { "rev_size", 0.4 },     { "macro_brightness", 0.45 },
};

//==============================================================================
// Keys (10-19, 74-83): attacks of a few milliseconds; the carriers of every struck or plucked
// instrument (pianos, electric pianos, clavinets, harpsichord, music box) decay while the key is
// held (at least 20 dB down after 8 s, like a struck string, tine or reed; the clavinets' short
// pluck dies out) with modulators that fade faster than the body, organs hold all-carrier
// drawbars at full sustain.

// DX Rhodes (10): a four-deep stack with a 1.41 partial for the tine's shimmer, chorused.
const ParamOverride kDXRhodes[] = {
    { "algorithm", 1 },      { "op1_level", 0.8 },    { "op1_attack", 0.005 },
    { "op1_decay", 1.1 },    { "op1_sustain", 0.45 }, { "op1_release", 0.6 },
    { "op2_level", 0.85 },   { "op2_attack", 0.005 }, { "op2_decay", 0.25 },
    { "op2_sustain", 0.35 }, { "op2_release", 0.6 },  { "op3_coarse", 1.41 },
    { "op3_level", 0.5 },    { "op3_attack", 0.005 }, { "op3_decay", 0.35 },
    { "op3_sustain", 0.35 }, { "op3_release", 0.6 },  { "op4_coarse", 2 },
    { "op4_level", 0.3 },    { "op4_attack", 0.005 }, { "op4_decay", 0.3 },
    { "op4_sustain", 0.3 },  { "op4_release", 0.6 },  { "cho_mix", 0.35 },
    { "cho_rate", 0.7 },     { "rev_mix", 0.25 },     { "macro_space", 0.65 },
};

// Wurlitzer (11): a reedy 1:1 body on op1 and a short 3:1 bark on op3; the mod wheel adds the amp's
// tremolo.
const ParamOverride kWurlitzer[] = {
    { "algorithm", 2 },      { "op1_level", 0.45 },     { "op1_attack", 0.003 },
    { "op1_decay", 2 },      { "op1_sustain", 0 },      { "op1_release", 0.4 },
    { "op2_level", 0.45 },   { "op2_attack", 0.003 },   { "op2_decay", 0.6 },
    { "op2_sustain", 0.3 },  { "op2_release", 0.4 },    { "op3_level", 0.16 },
    { "op3_attack", 0.003 }, { "op3_decay", 1.2 },      { "op3_sustain", 0 },
    { "op3_release", 0.4 },  { "op4_coarse", 3 },       { "op4_level", 0.4 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.15 },     { "op4_sustain", 0.1 },
    { "op4_release", 0.4 },  { "lfo_rate", 5.5 },       { "lfo_level", 0.3 },
    { "filter_type", 1 },    { "filter_cutoff", 4000 }, { "filter_reso", 0.9 },
    { "rev_mix", 0.2 },      { "op1_velocity", 0.3 },   { "op2_velocity", 0.7 },
    { "op3_velocity", 0.3 }, { "op4_velocity", 0.7 },
};

// Jazz Organ (12): four sine drawbars (16', 8', 4', 2 2/3') that start and stop at once, with a
// fast chorus for the rotary.
const ParamOverride kJazzOrgan[] = {
    { "algorithm", 0 },    { "op1_level", 0.6 },      { "op1_attack", 0.003 },
    { "op1_decay", 0.1 },  { "op1_sustain", 1 },      { "op1_release", 0.05 },
    { "op2_coarse", 2 },   { "op2_level", 0.48 },     { "op2_attack", 0.003 },
    { "op2_decay", 0.1 },  { "op2_sustain", 1 },      { "op2_release", 0.05 },
    { "op3_coarse", 3 },   { "op3_level", 0.36 },     { "op3_attack", 0.003 },
    { "op3_decay", 0.1 },  { "op3_sustain", 1 },      { "op3_release", 0.05 },
    { "op4_coarse", 0.5 }, { "op4_level", 0.42 },     { "op4_attack", 0.003 },
    { "op4_decay", 0.1 },  { "op4_sustain", 1 },      { "op4_release", 0.05 },
    { "cho_rate", 6 },     { "cho_depth", 0.3 },      { "cho_mix", 0.45 },
    { "rev_mix", 0.15 },   { "macro_movement", 0.6 },
};

// Clavinet (13): a bright, quickly fading 3:1 stack and an octave carrier, thinned by a high-pass.
const ParamOverride kClavinet[] = {
    { "algorithm", 3 },       { "op1_level", 0.41 },       { "op1_attack", 0.001 },
    { "op1_decay", 0.9 },     { "op1_sustain", 0 },        { "op1_release", 0.08 },
    { "op2_coarse", 2 },      { "op2_level", 0.17 },       { "op2_attack", 0.001 },
    { "op2_decay", 0.6 },     { "op2_sustain", 0 },        { "op2_release", 0.08 },
    { "op3_coarse", 3 },      { "op3_level", 0.5 },        { "op3_attack", 0.001 },
    { "op3_decay", 0.25 },    { "op3_sustain", 0.2 },      { "op3_release", 0.08 },
    { "op4_level", 0.3 },     { "op4_attack", 0.001 },     { "op4_decay", 0.1 },
    { "op4_sustain", 0 },     { "op4_release", 0.08 },     { "filter_type", 2 },
    { "filter_cutoff", 150 }, { "macro_brightness", 0.6 },
};

// Mellow Keys (14): a sine piano tone with gentle 1:1 modulation that softens as the note fades.
const ParamOverride kMellowKeys[] = {
    { "algorithm", 1 },      { "op1_level", 0.85 },   { "op1_attack", 0.003 },
    { "op1_decay", 2.8 },    { "op1_sustain", 0 },    { "op1_release", 0.5 },
    { "op2_level", 0.3 },    { "op2_attack", 0.003 }, { "op2_decay", 0.6 },
    { "op2_sustain", 0.2 },  { "op2_release", 0.5 },  { "op3_coarse", 2 },
    { "op3_level", 0.15 },   { "op3_attack", 0.003 }, { "op3_decay", 0.4 },
    { "op3_sustain", 0.1 },  { "op3_release", 0.5 },  { "op4_level", 0.1 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.3 },    { "op4_sustain", 0 },
    { "op4_release", 0.5 },  { "filter_type", 1 },    { "filter_cutoff", 2500 },
    { "cho_mix", 0.25 },     { "rev_mix", 0.25 },     { "macro_brightness", 0.4 },
    { "op1_velocity", 0.3 }, { "op2_velocity", 0.7 }, { "op3_velocity", 0.7 },
    { "op4_velocity", 0.7 },
};

// Honky Tonk (15): two piano strings 20 cents apart, each struck by its own 1:1 modulator.
const ParamOverride kHonkyTonk[] = {
    { "algorithm", 9 },        { "op1_fine", -20 },     { "op1_level", 0.42 },
    { "op1_attack", 0.002 },   { "op1_decay", 1.8 },    { "op1_sustain", 0 },
    { "op1_release", 0.35 },   { "op2_level", 0.42 },   { "op2_attack", 0.002 },
    { "op2_decay", 1.8 },      { "op2_sustain", 0 },    { "op2_release", 0.35 },
    { "op3_fine", -20 },       { "op3_level", 0.45 },   { "op3_attack", 0.002 },
    { "op3_decay", 0.4 },      { "op3_sustain", 0.1 },  { "op3_release", 0.35 },
    { "op4_level", 0.45 },     { "op4_attack", 0.002 }, { "op4_decay", 0.4 },
    { "op4_sustain", 0.1 },    { "op4_release", 0.35 }, { "filter_type", 1 },
    { "filter_cutoff", 5000 }, { "rev_mix", 0.2 },
};

// Glass Keys (16): an octave pair of carriers with 5:1 and 7:1 modulators that ring briefly like
// glass.
const ParamOverride kGlassKeys[] = {
    { "algorithm", 2 },   { "op1_level", 0.6 },   { "op1_attack", 0.002 },
    { "op1_decay", 2.5 }, { "op1_sustain", 0 },   { "op1_release", 0.6 },
    { "op2_coarse", 5 },  { "op2_level", 0.25 },  { "op2_attack", 0.002 },
    { "op2_decay", 0.5 }, { "op2_sustain", 0.1 }, { "op2_release", 0.6 },
    { "op3_coarse", 2 },  { "op3_level", 0.3 },   { "op3_attack", 0.002 },
    { "op3_decay", 1.6 }, { "op3_sustain", 0 },   { "op3_release", 0.6 },
    { "op4_coarse", 7 },  { "op4_level", 0.2 },   { "op4_attack", 0.002 },
    { "op4_decay", 0.3 }, { "op4_sustain", 0 },   { "op4_release", 0.6 },
    { "cho_mix", 0.3 },   { "rev_mix", 0.35 },    { "macro_brightness", 0.6 },
};

// Vintage EP (17): a driven 1:1 body plus a tine stack whose strong 14:1 modulator barks for 50 ms;
// bright, lightly chorused.
const ParamOverride kVintageEP[] = {
    { "algorithm", 2 },      { "op1_level", 0.65 },     { "op1_attack", 0.003 },
    { "op1_decay", 2.4 },    { "op1_sustain", 0 },      { "op1_release", 0.5 },
    { "op2_level", 0.5 },    { "op2_attack", 0.003 },   { "op2_decay", 0.8 },
    { "op2_sustain", 0.25 }, { "op2_release", 0.5 },    { "op3_level", 0.3 },
    { "op3_attack", 0.003 }, { "op3_decay", 0.8 },      { "op3_sustain", 0 },
    { "op3_release", 0.5 },  { "op4_coarse", 14 },      { "op4_level", 0.4 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.05 },     { "op4_sustain", 0 },
    { "op4_release", 0.5 },  { "lfo_rate", 4.5 },       { "lfo_level", 0.25 },
    { "filter_type", 1 },    { "filter_cutoff", 5000 }, { "cho_rate", 0.5 },
    { "cho_mix", 0.25 },     { "rev_mix", 0.2 },        { "op1_velocity", 0.3 },
    { "op2_velocity", 0.7 }, { "op3_velocity", 0.3 },   { "op4_velocity", 0.7 },
};

// Music Box (18): small metal teeth: two high carriers whose 5:1 and 11:1 modulators ring out
// quickly.
const ParamOverride kMusicBox[] = {
    { "algorithm", 2 },    { "op1_coarse", 2 },     { "op1_level", 0.43 }, { "op1_attack", 0.001 },
    { "op1_decay", 1.2 },  { "op1_sustain", 0 },    { "op1_release", 1 },  { "op2_coarse", 5 },
    { "op2_level", 0.25 }, { "op2_attack", 0.001 }, { "op2_decay", 0.4 },  { "op2_sustain", 0 },
    { "op2_release", 1 },  { "op3_coarse", 4 },     { "op3_level", 0.22 }, { "op3_attack", 0.001 },
    { "op3_decay", 0.8 },  { "op3_sustain", 0 },    { "op3_release", 1 },  { "op4_coarse", 11 },
    { "op4_level", 0.2 },  { "op4_attack", 0.001 }, { "op4_decay", 0.2 },  { "op4_sustain", 0 },
    { "op4_release", 1 },  { "rev_mix", 0.35 },
};

// Church Organ (19): pipe ranks an octave below, at, and one and two octaves above the note, in a
// large hall.
const ParamOverride kChurchOrgan[] = {
    { "algorithm", 0 },      { "op1_coarse", 0.5 }, { "op1_level", 0.35 },
    { "op1_attack", 0.012 }, { "op1_decay", 0.1 },  { "op1_sustain", 1 },
    { "op1_release", 0.4 },  { "op2_level", 0.4 },  { "op2_attack", 0.012 },
    { "op2_decay", 0.1 },    { "op2_sustain", 1 },  { "op2_release", 0.4 },
    { "op3_coarse", 2 },     { "op3_level", 0.3 },  { "op3_attack", 0.012 },
    { "op3_decay", 0.1 },    { "op3_sustain", 1 },  { "op3_release", 0.4 },
    { "op4_coarse", 4 },     { "op4_level", 0.2 },  { "op4_attack", 0.012 },
    { "op4_decay", 0.1 },    { "op4_sustain", 1 },  { "op4_release", 0.4 },
    { "rev_mix", 0.45 },     { "rev_size", 0.85 },
};

// Suitcase EP (74): a round, barely modulated 1:1 body, a soft 14:1 tine bark and a long-ringing
// tine, deeply chorused; the mod wheel brings in the stereo tremolo.
const ParamOverride kSuitcaseEP[] = {
    { "algorithm", 2 },      { "op1_level", 0.59 },     { "op1_attack", 0.003 },
    { "op1_decay", 3 },      { "op1_sustain", 0 },      { "op1_release", 0.6 },
    { "op2_level", 0.22 },   { "op2_attack", 0.003 },   { "op2_decay", 0.9 },
    { "op2_sustain", 0.3 },  { "op2_release", 0.6 },    { "op3_level", 0.27 },
    { "op3_attack", 0.003 }, { "op3_decay", 1.8 },      { "op3_sustain", 0 },
    { "op3_release", 0.6 },  { "op4_coarse", 14 },      { "op4_level", 0.15 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.08 },     { "op4_sustain", 0 },
    { "op4_release", 0.6 },  { "lfo_rate", 4.5 },       { "lfo_level", 0.4 },
    { "filter_type", 1 },    { "filter_cutoff", 3000 }, { "cho_mix", 0.6 },
    { "rev_mix", 0.18 },     { "op1_velocity", 0.3 },   { "op2_velocity", 0.7 },
    { "op3_velocity", 0.3 }, { "op4_velocity", 0.7 },
};

// Dyno Piano (75): a brighter tine piano: a stronger 1:1 body modulator and a 15:1 bark.
const ParamOverride kDynoPiano[] = {
    { "algorithm", 2 },      { "op1_level", 0.49 },   { "op1_attack", 0.002 },
    { "op1_decay", 2.2 },    { "op1_sustain", 0 },    { "op1_release", 0.5 },
    { "op2_level", 0.45 },   { "op2_attack", 0.002 }, { "op2_decay", 0.5 },
    { "op2_sustain", 0.3 },  { "op2_release", 0.5 },  { "op3_level", 0.29 },
    { "op3_attack", 0.002 }, { "op3_decay", 1 },      { "op3_sustain", 0 },
    { "op3_release", 0.5 },  { "op4_coarse", 15 },    { "op4_level", 0.35 },
    { "op4_attack", 0.002 }, { "op4_decay", 0.05 },   { "op4_sustain", 0 },
    { "op4_release", 0.5 },  { "cho_mix", 0.3 },      { "macro_brightness", 0.65 },
    { "op1_velocity", 0.3 }, { "op2_velocity", 0.7 }, { "op3_velocity", 0.3 },
    { "op4_velocity", 0.7 },
};

// Toy Piano (76): a short struck tone with a 3.5 modulator and a clinking octave carrier.
const ParamOverride kToyPiano[] = {
    { "algorithm", 2 },    { "op1_level", 0.5 },     { "op1_attack", 0.001 },
    { "op1_decay", 0.6 },  { "op1_sustain", 0 },     { "op1_release", 0.3 },
    { "op2_coarse", 3.5 }, { "op2_level", 0.3 },     { "op2_attack", 0.001 },
    { "op2_decay", 0.2 },  { "op2_sustain", 0 },     { "op2_release", 0.3 },
    { "op3_coarse", 2 },   { "op3_level", 0.32 },    { "op3_attack", 0.001 },
    { "op3_decay", 0.4 },  { "op3_sustain", 0 },     { "op3_release", 0.3 },
    { "op4_coarse", 5 },   { "op4_level", 0.2 },     { "op4_attack", 0.001 },
    { "op4_decay", 0.1 },  { "op4_sustain", 0 },     { "op4_release", 0.3 },
    { "filter_type", 2 },  { "filter_cutoff", 200 }, { "rev_mix", 0.2 },
};

// Gospel Organ (77): full drawbars (8', 4', 2 2/3', 2') with a deep, fast rotary chorus.
const ParamOverride kGospelOrgan[] = {
    { "algorithm", 0 },   { "op1_level", 0.6 },       { "op1_attack", 0.003 },
    { "op1_decay", 0.1 }, { "op1_sustain", 1 },       { "op1_release", 0.06 },
    { "op2_coarse", 2 },  { "op2_level", 0.47 },      { "op2_attack", 0.003 },
    { "op2_decay", 0.1 }, { "op2_sustain", 1 },       { "op2_release", 0.06 },
    { "op3_coarse", 3 },  { "op3_level", 0.4 },       { "op3_attack", 0.003 },
    { "op3_decay", 0.1 }, { "op3_sustain", 1 },       { "op3_release", 0.06 },
    { "op4_coarse", 4 },  { "op4_level", 0.27 },      { "op4_attack", 0.003 },
    { "op4_decay", 0.1 }, { "op4_sustain", 1 },       { "op4_release", 0.06 },
    { "filter_type", 1 }, { "filter_cutoff", 5000 },  { "filter_reso", 1 },
    { "cho_rate", 6.5 },  { "cho_depth", 0.4 },       { "cho_mix", 0.5 },
    { "rev_mix", 0.2 },   { "macro_movement", 0.65 },
};

// Soft Clav (78): a gentler clavinet: shorter modulator decays and a low-pass instead of the
// high-pass.
const ParamOverride kSoftClav[] = {
    { "algorithm", 3 },        { "op1_level", 0.47 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.8 },      { "op1_sustain", 0 },    { "op1_release", 0.08 },
    { "op2_coarse", 2 },       { "op2_level", 0.14 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.5 },      { "op2_sustain", 0 },    { "op2_release", 0.08 },
    { "op3_coarse", 2 },       { "op3_level", 0.35 },   { "op3_attack", 0.001 },
    { "op3_decay", 0.2 },      { "op3_sustain", 0.1 },  { "op3_release", 0.08 },
    { "op4_level", 0.2 },      { "op4_attack", 0.001 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 0.08 }, { "filter_type", 1 },
    { "filter_cutoff", 2000 }, { "filter_reso", 1.3 },  { "macro_brightness", 0.4 },
};

// Felt Keys (79): a dampened piano: barely modulated sine, soft release, dark filter and a small
// room.
const ParamOverride kFeltKeys[] = {
    { "algorithm", 1 },      { "op1_level", 0.63 },   { "op1_attack", 0.004 },
    { "op1_decay", 2 },      { "op1_sustain", 0 },    { "op1_release", 0.35 },
    { "op2_level", 0.2 },    { "op2_attack", 0.004 }, { "op2_decay", 0.3 },
    { "op2_sustain", 0.1 },  { "op2_release", 0.35 }, { "op3_coarse", 2 },
    { "op3_level", 0.12 },   { "op3_attack", 0.004 }, { "op3_decay", 0.2 },
    { "op3_sustain", 0 },    { "op3_release", 0.35 }, { "op4_level", 0.08 },
    { "op4_attack", 0.004 }, { "op4_decay", 0.2 },    { "op4_sustain", 0 },
    { "op4_release", 0.35 }, { "filter_type", 1 },    { "filter_cutoff", 1800 },
    { "filter_reso", 0.7 },  { "rev_mix", 0.3 },      { "macro_brightness", 0.35 },
};

// Harpsi Keys (80): three modulators pluck op1 brightly (3:1 and 1:1, the 1:1 pushed by a 2:1).
const ParamOverride kHarpsiKeys[] = {
    { "algorithm", 5 },       { "op1_level", 0.56 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.8 },     { "op1_sustain", 0.06 }, { "op1_release", 0.15 },
    { "op2_coarse", 3 },      { "op2_level", 0.4 },    { "op2_attack", 0.001 },
    { "op2_decay", 0.4 },     { "op2_sustain", 0.1 },  { "op2_release", 0.15 },
    { "op3_level", 0.35 },    { "op3_attack", 0.001 }, { "op3_decay", 0.3 },
    { "op3_sustain", 0.1 },   { "op3_release", 0.15 }, { "op4_coarse", 2 },
    { "op4_level", 0.3 },     { "op4_attack", 0.001 }, { "op4_decay", 0.2 },
    { "op4_sustain", 0 },     { "op4_release", 0.15 }, { "filter_type", 2 },
    { "filter_cutoff", 250 }, { "rev_mix", 0.25 },
};

// Bell Piano (81): a piano body on op1 and a bell partial on op3 struck by a 3.5 modulator.
const ParamOverride kBellPiano[] = {
    { "algorithm", 2 },      { "op1_level", 0.55 },   { "op1_attack", 0.002 },
    { "op1_decay", 2.6 },    { "op1_sustain", 0 },    { "op1_release", 0.6 },
    { "op2_level", 0.35 },   { "op2_attack", 0.002 }, { "op2_decay", 0.6 },
    { "op2_sustain", 0.2 },  { "op2_release", 0.6 },  { "op3_level", 0.35 },
    { "op3_attack", 0.002 }, { "op3_decay", 1.6 },    { "op3_sustain", 0 },
    { "op3_release", 0.6 },  { "op4_coarse", 3.5 },   { "op4_level", 0.3 },
    { "op4_attack", 0.002 }, { "op4_decay", 0.8 },    { "op4_sustain", 0 },
    { "op4_release", 0.6 },  { "cho_mix", 0.2 },      { "rev_mix", 0.3 },
};

// Analog Keys (82): a detuned saw and a triangle carrier, the triangle lightly modulated at exact
// ratios, through a resonant low-pass.
const ParamOverride kAnalogKeys[] = {
    { "algorithm", 7 },      { "op1_wave", 3 },         { "op1_level", 0.45 },
    { "op1_attack", 0.002 }, { "op1_decay", 0.8 },      { "op1_sustain", 0.5 },
    { "op1_release", 0.25 }, { "op2_wave", 1 },         { "op2_level", 0.45 },
    { "op2_attack", 0.002 }, { "op2_decay", 0.8 },      { "op2_sustain", 0.5 },
    { "op2_release", 0.25 }, { "op3_level", 0.25 },     { "op3_attack", 0.002 },
    { "op3_decay", 0.4 },    { "op3_sustain", 0.3 },    { "op3_release", 0.25 },
    { "op4_coarse", 2 },     { "op4_level", 0.1 },      { "op4_attack", 0.002 },
    { "op4_decay", 0.3 },    { "op4_sustain", 0.2 },    { "op4_release", 0.25 },
    { "filter_type", 1 },    { "filter_cutoff", 2800 }, { "filter_reso", 2 },
    { "cho_mix", 0.3 },      { "op1_fine", -7 },
};

// Dusty Keys (83): a tine piano through a dark filter with slow, deep chorus like worn tape.
const ParamOverride kDustyKeys[] = {
    { "algorithm", 2 },          { "op1_level", 0.65 },   { "op1_attack", 0.003 },
    { "op1_decay", 2.4 },        { "op1_sustain", 0 },    { "op1_release", 0.45 },
    { "op2_level", 0.3 },        { "op2_attack", 0.003 }, { "op2_decay", 0.6 },
    { "op2_sustain", 0.2 },      { "op2_release", 0.45 }, { "op3_fine", 15 },
    { "op3_level", 0.25 },       { "op3_attack", 0.003 }, { "op3_decay", 1 },
    { "op3_sustain", 0 },        { "op3_release", 0.45 }, { "op4_coarse", 14 },
    { "op4_level", 0.15 },       { "op4_attack", 0.003 }, { "op4_decay", 0.05 },
    { "op4_sustain", 0 },        { "op4_release", 0.45 }, { "filter_type", 1 },
    { "filter_cutoff", 1800 },   { "filter_reso", 1.2 },  { "cho_rate", 0.35 },
    { "cho_depth", 0.7 },        { "cho_mix", 0.35 },     { "rev_mix", 0.15 },
    { "macro_brightness", 0.4 }, { "op1_velocity", 0.3 }, { "op2_velocity", 0.7 },
    { "op3_velocity", 0.3 },     { "op4_velocity", 0.7 },
};

//==============================================================================
// Pads (20-29, 84-93): attack time constants of 0.3 to 1.2 s, carriers detuned by a few cents
// against each other (never against their own 1:1 modulators, which would wobble), long releases,
// chorus and reverb.

// Warm Pad (20): three sines 16 cents apart and a soft 2.76 partial, all carriers, swelling slowly.
const ParamOverride kWarmPad[] = {
    { "algorithm", 0 },     { "op1_level", 0.8 },       { "op1_attack", 0.9 },
    { "op1_decay", 0.5 },   { "op1_sustain", 0.85 },    { "op1_release", 1.8 },
    { "op2_level", 0.7 },   { "op2_fine", 8 },          { "op2_attack", 1 },
    { "op2_decay", 0.5 },   { "op2_sustain", 0.85 },    { "op2_release", 1.8 },
    { "op3_level", 0.7 },   { "op3_fine", -8 },         { "op3_attack", 1.1 },
    { "op3_decay", 0.5 },   { "op3_sustain", 0.85 },    { "op3_release", 1.8 },
    { "op4_coarse", 2.76 }, { "op4_level", 0.4 },       { "op4_attack", 0.9 },
    { "op4_decay", 0.5 },   { "op4_sustain", 0.8 },     { "op4_release", 1.8 },
    { "filter_type", 1 },   { "filter_cutoff", 2200 },  { "cho_mix", 0.5 },
    { "rev_mix", 0.5 },     { "macro_movement", 0.65 }, { "macro_space", 0.7 },
};

// Airy Strings (21): two saws 14 cents apart and a saw an octave up swell in slowly; chorus and a
// big room.
const ParamOverride kAiryStrings[] = {
    { "algorithm", 0 },        { "op1_wave", 3 },      { "op1_fine", -7 },
    { "op1_level", 0.59 },     { "op1_attack", 0.5 },  { "op1_decay", 0.6 },
    { "op1_sustain", 0.9 },    { "op1_release", 1.5 }, { "op2_wave", 3 },
    { "op2_fine", 7 },         { "op2_level", 0.59 },  { "op2_attack", 0.55 },
    { "op2_decay", 0.6 },      { "op2_sustain", 0.9 }, { "op2_release", 1.5 },
    { "op3_wave", 3 },         { "op3_coarse", 2 },    { "op3_fine", 3 },
    { "op3_level", 0.4 },      { "op3_attack", 0.6 },  { "op3_decay", 0.6 },
    { "op3_sustain", 0.85 },   { "op3_release", 1.5 }, { "op4_coarse", 2 },
    { "op4_level", 0.26 },     { "op4_attack", 0.5 },  { "op4_decay", 0.6 },
    { "op4_sustain", 0.8 },    { "op4_release", 1.5 }, { "filter_type", 1 },
    { "filter_cutoff", 4500 }, { "filter_reso", 0.8 }, { "cho_mix", 0.45 },
    { "rev_mix", 0.5 },        { "rev_size", 0.8 },    { "macro_space", 0.65 },
};

// Dark Drone (22): two sub-octave carriers 10 cents apart, each stirred by a slowly beating
// modulator, low-passed.
const ParamOverride kDarkDrone[] = {
    { "algorithm", 2 },       { "op1_coarse", 0.5 },     { "op1_fine", -5 },
    { "op1_level", 0.71 },    { "op1_attack", 1.2 },     { "op1_decay", 1 },
    { "op1_sustain", 0.9 },   { "op1_release", 2.5 },    { "op2_coarse", 1.01 },
    { "op2_level", 0.35 },    { "op2_attack", 1.2 },     { "op2_decay", 1 },
    { "op2_sustain", 0.8 },   { "op2_release", 2.5 },    { "op3_coarse", 0.5 },
    { "op3_fine", 5 },        { "op3_level", 0.64 },     { "op3_attack", 1.2 },
    { "op3_decay", 1 },       { "op3_sustain", 0.9 },    { "op3_release", 2.5 },
    { "op4_coarse", 1.5 },    { "op4_level", 0.25 },     { "op4_attack", 1.2 },
    { "op4_decay", 1 },       { "op4_sustain", 0.8 },    { "op4_release", 2.5 },
    { "lfo_rate", 0.2 },      { "lfo_level", 0.3 },      { "filter_type", 1 },
    { "filter_cutoff", 900 }, { "filter_reso", 2 },      { "rev_mix", 0.6 },
    { "rev_size", 0.9 },      { "macro_movement", 0.6 }, { "macro_space", 0.7 },
};

// Shimmer Pad (23): sines at 1, 2, 3 and 4 times the note, detuned against each other, through
// delay and a long room.
const ParamOverride kShimmerPad[] = {
    { "algorithm", 0 },       { "op1_level", 0.67 },   { "op1_attack", 0.6 },
    { "op1_decay", 0.8 },     { "op1_sustain", 0.85 }, { "op1_release", 2 },
    { "op2_coarse", 2 },      { "op2_fine", 6 },       { "op2_level", 0.59 },
    { "op2_attack", 0.7 },    { "op2_decay", 0.8 },    { "op2_sustain", 0.85 },
    { "op2_release", 2 },     { "op3_coarse", 4 },     { "op3_fine", -6 },
    { "op3_level", 0.34 },    { "op3_attack", 0.8 },   { "op3_decay", 0.8 },
    { "op3_sustain", 0.85 },  { "op3_release", 2 },    { "op4_coarse", 3 },
    { "op4_level", 0.34 },    { "op4_attack", 0.7 },   { "op4_decay", 0.8 },
    { "op4_sustain", 0.8 },   { "op4_release", 2 },    { "filter_type", 2 },
    { "filter_cutoff", 200 }, { "cho_mix", 0.4 },      { "dly_time", 375 },
    { "dly_fdbk", 0.45 },     { "dly_mix", 0.25 },     { "rev_mix", 0.6 },
    { "rev_size", 0.9 },      { "macro_space", 0.7 },
};

// Analog Brass Pad (24): two 1:1 brass stacks 8 cents apart whose modulators swell after the
// carriers, so the chord brightens.
const ParamOverride kAnalogBrassPad[] = {
    { "algorithm", 9 },        { "op1_fine", -8 },      { "op1_level", 0.5 },
    { "op1_attack", 0.35 },    { "op1_decay", 0.8 },    { "op1_sustain", 0.85 },
    { "op1_release", 0.8 },    { "op2_level", 0.45 },   { "op2_attack", 0.35 },
    { "op2_decay", 0.8 },      { "op2_sustain", 0.85 }, { "op2_release", 0.8 },
    { "op3_fine", -8 },        { "op3_level", 0.45 },   { "op3_attack", 0.6 },
    { "op3_decay", 0.8 },      { "op3_sustain", 0.6 },  { "op3_release", 0.8 },
    { "op4_level", 0.45 },     { "op4_attack", 0.6 },   { "op4_decay", 0.8 },
    { "op4_sustain", 0.6 },    { "op4_release", 0.8 },  { "filter_type", 1 },
    { "filter_cutoff", 3000 }, { "filter_reso", 1.2 },  { "cho_mix", 0.35 },
    { "rev_mix", 0.35 },       { "op3_velocity", 0.5 }, { "op4_velocity", 0.5 },
};

// Cloud Pad (25): triangles 18 cents apart with a sine octave above and below, slow and very wet.
const ParamOverride kCloudPad[] = {
    { "algorithm", 0 },      { "op1_wave", 1 },         { "op1_fine", -9 },
    { "op1_level", 0.69 },   { "op1_attack", 1 },       { "op1_decay", 1 },
    { "op1_sustain", 0.9 },  { "op1_release", 2.5 },    { "op2_wave", 1 },
    { "op2_fine", 9 },       { "op2_level", 0.69 },     { "op2_attack", 1.1 },
    { "op2_decay", 1 },      { "op2_sustain", 0.9 },    { "op2_release", 2.5 },
    { "op3_coarse", 2 },     { "op3_level", 0.38 },     { "op3_attack", 1.2 },
    { "op3_decay", 1 },      { "op3_sustain", 0.9 },    { "op3_release", 2.5 },
    { "op4_coarse", 0.5 },   { "op4_level", 0.38 },     { "op4_attack", 1 },
    { "op4_decay", 1 },      { "op4_sustain", 0.9 },    { "op4_release", 2.5 },
    { "filter_type", 1 },    { "filter_cutoff", 2500 }, { "cho_mix", 0.55 },
    { "rev_mix", 0.65 },     { "rev_size", 0.9 },       { "macro_movement", 0.6 },
    { "macro_space", 0.75 },
};

// Evolving Pad (26): modulators that rise over seconds and then fall back, so the timbre keeps
// changing under the held chord.
const ParamOverride kEvolvingPad[] = {
    { "algorithm", 2 },        { "op1_level", 0.8 },      { "op1_attack", 0.8 },
    { "op1_decay", 1 },        { "op1_sustain", 0.9 },    { "op1_release", 2 },
    { "op2_coarse", 2 },       { "op2_level", 0.4 },      { "op2_attack", 2.5 },
    { "op2_decay", 3 },        { "op2_sustain", 0.3 },    { "op2_release", 2 },
    { "op3_fine", 7 },         { "op3_level", 0.66 },     { "op3_attack", 1 },
    { "op3_decay", 1 },        { "op3_sustain", 0.9 },    { "op3_release", 2 },
    { "op4_coarse", 3 },       { "op4_level", 0.3 },      { "op4_attack", 1.5 },
    { "op4_decay", 4 },        { "op4_sustain", 0.5 },    { "op4_release", 2 },
    { "lfo_rate", 0.3 },       { "lfo_level", 0.2 },      { "filter_type", 1 },
    { "filter_cutoff", 3000 }, { "filter_reso", 2.5 },    { "cho_mix", 0.4 },
    { "rev_mix", 0.55 },       { "macro_movement", 0.7 }, { "macro_space", 0.6 },
};

// Vocal Pad (27): a carrier at the note and a quiet one at three times it, like a vowel's formant,
// with a peaky filter.
const ParamOverride kVocalPad[] = {
    { "algorithm", 3 },        { "op1_level", 0.74 },       { "op1_attack", 0.5 },
    { "op1_decay", 0.8 },      { "op1_sustain", 0.9 },      { "op1_release", 1.5 },
    { "op2_coarse", 3 },       { "op2_fine", 6 },           { "op2_level", 0.3 },
    { "op2_attack", 0.6 },     { "op2_decay", 0.8 },        { "op2_sustain", 0.85 },
    { "op2_release", 1.5 },    { "op3_level", 0.25 },       { "op3_attack", 0.6 },
    { "op3_decay", 0.8 },      { "op3_sustain", 0.7 },      { "op3_release", 1.5 },
    { "op4_coarse", 2 },       { "op4_level", 0.15 },       { "op4_attack", 0.7 },
    { "op4_decay", 0.8 },      { "op4_sustain", 0.6 },      { "op4_release", 1.5 },
    { "lfo_rate", 5 },         { "lfo_pitch", 0.15 },       { "filter_type", 1 },
    { "filter_cutoff", 2200 }, { "filter_reso", 3 },        { "cho_mix", 0.5 },
    { "rev_mix", 0.5 },        { "pressure_vibrato", 0.3 },
};

// Night Pad (28): two triangles 12 cents apart, barely modulated, under a dark filter in a large
// room.
const ParamOverride kNightPad[] = {
    { "algorithm", 2 },      { "op1_wave", 1 },         { "op1_fine", -6 },
    { "op1_level", 0.84 },   { "op1_attack", 0.8 },     { "op1_decay", 1 },
    { "op1_sustain", 0.9 },  { "op1_release", 2 },      { "op2_fine", -6 },
    { "op2_level", 0.15 },   { "op2_attack", 0.9 },     { "op2_decay", 1 },
    { "op2_sustain", 0.7 },  { "op2_release", 2 },      { "op3_wave", 1 },
    { "op3_fine", 6 },       { "op3_level", 0.75 },     { "op3_attack", 0.8 },
    { "op3_decay", 1 },      { "op3_sustain", 0.9 },    { "op3_release", 2 },
    { "op4_coarse", 2 },     { "op4_level", 0.1 },      { "op4_attack", 0.9 },
    { "op4_decay", 1 },      { "op4_sustain", 0.7 },    { "op4_release", 2 },
    { "filter_type", 1 },    { "filter_cutoff", 1200 }, { "cho_mix", 0.4 },
    { "rev_mix", 0.6 },      { "rev_size", 0.85 },      { "macro_brightness", 0.4 },
    { "macro_space", 0.65 },
};

// Sunrise Pad (29): two detuned stacks whose modulators open more slowly than the carriers: a long,
// brightening swell.
const ParamOverride kSunrisePad[] = {
    { "algorithm", 9 },          { "op1_fine", -10 },     { "op1_level", 0.85 },
    { "op1_attack", 0.7 },       { "op1_decay", 1 },      { "op1_sustain", 0.9 },
    { "op1_release", 2 },        { "op2_level", 0.8 },    { "op2_attack", 0.7 },
    { "op2_decay", 1 },          { "op2_sustain", 0.9 },  { "op2_release", 2 },
    { "op3_coarse", 2 },         { "op3_level", 0.3 },    { "op3_attack", 1 },
    { "op3_decay", 1.5 },        { "op3_sustain", 0.8 },  { "op3_release", 2 },
    { "op4_level", 0.3 },        { "op4_attack", 1.2 },   { "op4_decay", 1.5 },
    { "op4_sustain", 0.8 },      { "op4_release", 2 },    { "filter_type", 1 },
    { "filter_cutoff", 5000 },   { "cho_mix", 0.45 },     { "rev_mix", 0.55 },
    { "macro_brightness", 0.6 }, { "macro_space", 0.65 },
};

// Velvet Pad (84): a sine and a triangle 10 cents apart with soft octave partials, smooth and warm.
const ParamOverride kVelvetPad[] = {
    { "algorithm", 0 },        { "op1_fine", -5 },     { "op1_level", 0.57 },
    { "op1_attack", 0.7 },     { "op1_decay", 0.8 },   { "op1_sustain", 0.9 },
    { "op1_release", 2 },      { "op2_wave", 1 },      { "op2_fine", 5 },
    { "op2_level", 0.51 },     { "op2_attack", 0.75 }, { "op2_decay", 0.8 },
    { "op2_sustain", 0.9 },    { "op2_release", 2 },   { "op3_coarse", 2 },
    { "op3_level", 0.25 },     { "op3_attack", 0.8 },  { "op3_decay", 0.8 },
    { "op3_sustain", 0.85 },   { "op3_release", 2 },   { "op4_coarse", 0.5 },
    { "op4_level", 0.32 },     { "op4_attack", 0.7 },  { "op4_decay", 0.8 },
    { "op4_sustain", 0.9 },    { "op4_release", 2 },   { "filter_type", 1 },
    { "filter_cutoff", 1800 }, { "cho_mix", 0.5 },     { "rev_mix", 0.5 },
    { "macro_body", 0.6 },
};

// Ice Pad (85): a 3:1 modulator pushed by a 1.41 one gives a cold, glassy edge; high-passed and
// wide.
const ParamOverride kIcePad[] = {
    { "algorithm", 4 },          { "op1_level", 0.94 },  { "op1_attack", 0.5 },
    { "op1_decay", 0.8 },        { "op1_sustain", 0.9 }, { "op1_release", 2 },
    { "op2_coarse", 3 },         { "op2_level", 0.25 },  { "op2_attack", 0.6 },
    { "op2_decay", 0.8 },        { "op2_sustain", 0.7 }, { "op2_release", 2 },
    { "op3_coarse", 2 },         { "op3_fine", 8 },      { "op3_level", 0.57 },
    { "op3_attack", 0.6 },       { "op3_decay", 0.8 },   { "op3_sustain", 0.85 },
    { "op3_release", 2 },        { "op4_coarse", 1.41 }, { "op4_level", 0.15 },
    { "op4_attack", 0.7 },       { "op4_decay", 0.8 },   { "op4_sustain", 0.6 },
    { "op4_release", 2 },        { "filter_type", 2 },   { "filter_cutoff", 400 },
    { "cho_mix", 0.5 },          { "rev_mix", 0.65 },    { "rev_size", 0.9 },
    { "macro_brightness", 0.6 }, { "macro_space", 0.7 },
};

// Choir Pad (86): three detuned triangles and a faint third harmonic under a resonant low-pass,
// like massed 'aah'.
const ParamOverride kChoirPad[] = {
    { "algorithm", 0 },      { "op1_wave", 1 },      { "op1_fine", -8 },
    { "op1_level", 0.58 },   { "op1_attack", 0.6 },  { "op1_decay", 0.8 },
    { "op1_sustain", 0.9 },  { "op1_release", 1.8 }, { "op2_wave", 1 },
    { "op2_fine", 8 },       { "op2_level", 0.58 },  { "op2_attack", 0.65 },
    { "op2_decay", 0.8 },    { "op2_sustain", 0.9 }, { "op2_release", 1.8 },
    { "op3_wave", 1 },       { "op3_coarse", 2 },    { "op3_fine", 4 },
    { "op3_level", 0.29 },   { "op3_attack", 0.7 },  { "op3_decay", 0.8 },
    { "op3_sustain", 0.85 }, { "op3_release", 1.8 }, { "op4_coarse", 3 },
    { "op4_level", 0.15 },   { "op4_attack", 0.7 },  { "op4_decay", 0.8 },
    { "op4_sustain", 0.8 },  { "op4_release", 1.8 }, { "lfo_rate", 5 },
    { "lfo_pitch", 0.2 },    { "filter_type", 1 },   { "filter_cutoff", 2600 },
    { "filter_reso", 2.5 },  { "cho_mix", 0.5 },     { "rev_mix", 0.55 },
};

// Analog Wash (87): two saws 20 cents apart over a saw sub-octave, filtered and washed in chorus
// and reverb.
const ParamOverride kAnalogWash[] = {
    { "algorithm", 0 },     { "op1_wave", 3 },         { "op1_fine", -10 },
    { "op1_level", 0.67 },  { "op1_attack", 0.45 },    { "op1_decay", 0.8 },
    { "op1_sustain", 0.9 }, { "op1_release", 1.8 },    { "op2_wave", 3 },
    { "op2_fine", 10 },     { "op2_level", 0.67 },     { "op2_attack", 0.5 },
    { "op2_decay", 0.8 },   { "op2_sustain", 0.9 },    { "op2_release", 1.8 },
    { "op3_wave", 3 },      { "op3_coarse", 0.5 },     { "op3_level", 0.5 },
    { "op3_attack", 0.45 }, { "op3_decay", 0.8 },      { "op3_sustain", 0.9 },
    { "op3_release", 1.8 }, { "op4_level", 0.34 },     { "op4_attack", 0.5 },
    { "op4_decay", 0.8 },   { "op4_sustain", 0.85 },   { "op4_release", 1.8 },
    { "filter_type", 1 },   { "filter_cutoff", 1600 }, { "filter_reso", 2 },
    { "cho_mix", 0.5 },     { "rev_mix", 0.55 },       { "macro_movement", 0.6 },
    { "macro_space", 0.6 },
};

// Deep Space Pad (88): a sub-octave carrier with a 1.5 modulator and a detuned 1:1 carrier: vast,
// slow, with long echoes.
const ParamOverride kDeepSpacePad[] = {
    { "algorithm", 2 },    { "op1_coarse", 0.5 },  { "op1_level", 1 },
    { "op1_attack", 0.8 }, { "op1_decay", 1.2 },   { "op1_sustain", 0.9 },
    { "op1_release", 3 },  { "op2_coarse", 1.5 },  { "op2_level", 0.3 },
    { "op2_attack", 0.9 }, { "op2_decay", 1.2 },   { "op2_sustain", 0.7 },
    { "op2_release", 3 },  { "op3_fine", 7 },      { "op3_level", 0.98 },
    { "op3_attack", 0.8 }, { "op3_decay", 1.2 },   { "op3_sustain", 0.9 },
    { "op3_release", 3 },  { "op4_coarse", 2.76 }, { "op4_level", 0.15 },
    { "op4_attack", 0.9 }, { "op4_decay", 1.2 },   { "op4_sustain", 0.6 },
    { "op4_release", 3 },  { "filter_type", 1 },   { "filter_cutoff", 2000 },
    { "dly_time", 600 },   { "dly_fdbk", 0.5 },    { "dly_mix", 0.2 },
    { "rev_mix", 0.5 },    { "rev_size", 0.95 },   { "macro_space", 0.8 },
};

// Glass Choir (89): two detuned triangles with pure sine partials at 3 and 4 times the note: a
// choir behind glass.
const ParamOverride kGlassChoir[] = {
    { "algorithm", 0 },     { "op1_wave", 1 },         { "op1_fine", -6 },
    { "op1_level", 0.62 },  { "op1_attack", 0.7 },     { "op1_decay", 0.8 },
    { "op1_sustain", 0.9 }, { "op1_release", 2 },      { "op2_wave", 1 },
    { "op2_fine", 6 },      { "op2_level", 0.62 },     { "op2_attack", 0.75 },
    { "op2_decay", 0.8 },   { "op2_sustain", 0.9 },    { "op2_release", 2 },
    { "op3_coarse", 3 },    { "op3_level", 0.31 },     { "op3_attack", 0.8 },
    { "op3_decay", 0.8 },   { "op3_sustain", 0.85 },   { "op3_release", 2 },
    { "op4_coarse", 4 },    { "op4_level", 0.23 },     { "op4_attack", 0.8 },
    { "op4_decay", 0.8 },   { "op4_sustain", 0.8 },    { "op4_release", 2 },
    { "filter_type", 1 },   { "filter_cutoff", 6000 }, { "cho_mix", 0.45 },
    { "rev_mix", 0.6 },
};

// Tape Strings (90): saw strings with a slow, deep chorus for the wobble of an old tape machine.
const ParamOverride kTapeStrings[] = {
    { "algorithm", 0 },     { "op1_wave", 3 },      { "op1_fine", -6 },
    { "op1_level", 0.55 },  { "op1_attack", 0.35 }, { "op1_decay", 0.8 },
    { "op1_sustain", 0.9 }, { "op1_release", 1.5 }, { "op2_wave", 3 },
    { "op2_fine", 6 },      { "op2_level", 0.55 },  { "op2_attack", 0.4 },
    { "op2_decay", 0.8 },   { "op2_sustain", 0.9 }, { "op2_release", 1.5 },
    { "op3_wave", 3 },      { "op3_coarse", 2 },    { "op3_level", 0.25 },
    { "op3_attack", 0.4 },  { "op3_decay", 0.8 },   { "op3_sustain", 0.85 },
    { "op3_release", 1.5 }, { "op4_coarse", 0.5 },  { "op4_level", 0.25 },
    { "op4_attack", 0.35 }, { "op4_decay", 0.8 },   { "op4_sustain", 0.9 },
    { "op4_release", 1.5 }, { "filter_type", 1 },   { "filter_cutoff", 2800 },
    { "filter_reso", 0.9 }, { "cho_rate", 0.4 },    { "cho_depth", 0.7 },
    { "cho_mix", 0.5 },     { "rev_mix", 0.4 },     { "macro_brightness", 0.45 },
};

// Hollow Pad (91): two detuned carriers each with a 2:1 modulator, which leaves mostly odd
// harmonics: hollow.
const ParamOverride kHollowPad[] = {
    { "algorithm", 9 },   { "op1_level", 0.5 },      { "op1_attack", 0.6 },
    { "op1_decay", 0.8 }, { "op1_sustain", 0.9 },    { "op1_release", 1.8 },
    { "op2_fine", 9 },    { "op2_level", 0.45 },     { "op2_attack", 0.6 },
    { "op2_decay", 0.8 }, { "op2_sustain", 0.9 },    { "op2_release", 1.8 },
    { "op3_coarse", 2 },  { "op3_level", 0.3 },      { "op3_attack", 0.7 },
    { "op3_decay", 0.8 }, { "op3_sustain", 0.8 },    { "op3_release", 1.8 },
    { "op4_coarse", 2 },  { "op4_level", 0.3 },      { "op4_attack", 0.7 },
    { "op4_decay", 0.8 }, { "op4_sustain", 0.8 },    { "op4_release", 1.8 },
    { "filter_type", 1 }, { "filter_cutoff", 2400 }, { "filter_reso", 1.5 },
    { "cho_mix", 0.45 },  { "rev_mix", 0.55 },
};

// Solar Pad (92): a detuned saw beside an exact 1:1 stack whose modulator swells in after the
// carrier: warm at first, then glowing bright.
const ParamOverride kSolarPad[] = {
    { "algorithm", 7 },        { "op1_wave", 3 },           { "op1_level", 0.45 },
    { "op1_attack", 0.5 },     { "op1_decay", 0.8 },        { "op1_sustain", 0.9 },
    { "op1_release", 1.8 },    { "op2_level", 0.75 },       { "op2_attack", 0.3 },
    { "op2_decay", 0.8 },      { "op2_sustain", 0.9 },      { "op2_release", 1.8 },
    { "op3_level", 0.5 },      { "op3_attack", 1.5 },       { "op3_decay", 0.8 },
    { "op3_sustain", 0.9 },    { "op3_release", 1.8 },      { "op4_coarse", 2 },
    { "op4_level", 0.2 },      { "op4_attack", 0.7 },       { "op4_decay", 0.8 },
    { "op4_sustain", 0.7 },    { "op4_release", 1.8 },      { "filter_type", 1 },
    { "filter_cutoff", 6000 }, { "filter_reso", 1.2 },      { "cho_mix", 0.25 },
    { "rev_mix", 0.5 },        { "macro_brightness", 0.7 }, { "op1_fine", -8 },
};

// Midnight Pad (93): a sine and a sub-octave triangle, 8 cents apart, under a very dark filter in a
// long room.
const ParamOverride kMidnightPad[] = {
    { "algorithm", 2 },           { "op1_fine", -4 },
    { "op1_level", 0.91 },        { "op1_attack", 1 },
    { "op1_decay", 1 },           { "op1_sustain", 0.9 },
    { "op1_release", 3 },         { "op2_fine", -4 },
    { "op2_level", 0.2 },         { "op2_attack", 1.2 },
    { "op2_decay", 1 },           { "op2_sustain", 0.7 },
    { "op2_release", 3 },         { "op3_wave", 1 },
    { "op3_coarse", 0.5 },        { "op3_fine", 4 },
    { "op3_level", 0.73 },        { "op3_attack", 1 },
    { "op3_decay", 1 },           { "op3_sustain", 0.9 },
    { "op3_release", 3 },         { "op4_level", 0.1 },
    { "op4_attack", 1.2 },        { "op4_decay", 1 },
    { "op4_sustain", 0.6 },       { "op4_release", 3 },
    { "filter_type", 1 },         { "filter_cutoff", 900 },
    { "rev_mix", 0.65 },          { "rev_size", 0.9 },
    { "macro_brightness", 0.35 }, { "macro_space", 0.7 },
};

//==============================================================================
// Leads (30-39, 94-103): one or two carriers or a bright stack, fast attack, high sustain, vibrato
// on the mod wheel where it suits, echo or room for presence.

// Saw Lead (30): three saws 16 cents apart and a sine, through a resonant low-pass with echo.
const ParamOverride kSawLead[] = {
    { "algorithm", 0 },        { "op1_wave", 3 },           { "op1_level", 0.9 },
    { "op1_attack", 0.01 },    { "op1_decay", 0.2 },        { "op1_sustain", 0.85 },
    { "op1_release", 0.35 },   { "op2_wave", 3 },           { "op2_level", 0.8 },
    { "op2_fine", 8 },         { "op2_attack", 0.01 },      { "op2_decay", 0.2 },
    { "op2_sustain", 0.85 },   { "op2_release", 0.35 },     { "op3_wave", 3 },
    { "op3_level", 0.7 },      { "op3_fine", -8 },          { "op3_attack", 0.01 },
    { "op3_decay", 0.2 },      { "op3_sustain", 0.85 },     { "op3_release", 0.35 },
    { "op4_level", 0.4 },      { "op4_attack", 0.01 },      { "op4_decay", 0.2 },
    { "op4_sustain", 0.85 },   { "op4_release", 0.35 },     { "filter_type", 1 },
    { "filter_cutoff", 3200 }, { "filter_reso", 2.5 },      { "dly_mix", 0.3 },
    { "rev_mix", 0.25 },       { "macro_brightness", 0.7 },
};

// FM Scream (31): a deep 4 > 3 > 2 > 1 stack with high sustained modulator levels: harsh and
// biting.
const ParamOverride kFMScream[] = {
    { "algorithm", 1 },     { "op1_level", 0.39 },   { "op1_attack", 0.005 },
    { "op1_decay", 0.2 },   { "op1_sustain", 0.85 }, { "op1_release", 0.3 },
    { "op2_level", 0.7 },   { "op2_attack", 0.005 }, { "op2_decay", 0.3 },
    { "op2_sustain", 0.7 }, { "op2_release", 0.3 },  { "op3_coarse", 2 },
    { "op3_level", 0.5 },   { "op3_attack", 0.005 }, { "op3_decay", 0.3 },
    { "op3_sustain", 0.6 }, { "op3_release", 0.3 },  { "op4_coarse", 3 },
    { "op4_level", 0.35 },  { "op4_attack", 0.005 }, { "op4_decay", 0.3 },
    { "op4_sustain", 0.5 }, { "op4_release", 0.3 },  { "lfo_rate", 6 },
    { "lfo_pitch", 0.3 },   { "filter_type", 1 },    { "filter_cutoff", 6000 },
    { "filter_reso", 3 },   { "dly_mix", 0.25 },     { "macro_brightness", 0.7 },
};

// Smooth Lead (32): a sine lead with a light 1:1 modulator, soft attack, echo and wheel vibrato.
const ParamOverride kSmoothLead[] = {
    { "algorithm", 1 },          { "op1_level", 0.9 },      { "op1_attack", 0.02 },
    { "op1_decay", 0.3 },        { "op1_sustain", 0.85 },   { "op1_release", 0.35 },
    { "op2_level", 0.25 },       { "op2_attack", 0.02 },    { "op2_decay", 0.3 },
    { "op2_sustain", 0.6 },      { "op2_release", 0.35 },   { "op3_coarse", 2 },
    { "op3_level", 0.1 },        { "op3_attack", 0.02 },    { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 },      { "op3_release", 0.35 },   { "op4_level", 0.05 },
    { "op4_attack", 0.02 },      { "op4_decay", 0.3 },      { "op4_sustain", 0.5 },
    { "op4_release", 0.35 },     { "lfo_rate", 5 },         { "lfo_pitch", 0.2 },
    { "filter_type", 1 },        { "filter_cutoff", 2500 }, { "filter_reso", 0.9 },
    { "dly_time", 375 },         { "dly_mix", 0.25 },       { "rev_mix", 0.25 },
    { "pressure_vibrato", 0.5 },
};

// Square Lead (33): two square carriers 7 cents apart, the first with an octave modulator.
const ParamOverride kSquareLead[] = {
    { "algorithm", 2 },      { "op1_wave", 2 },       { "op1_fine", -7 },
    { "op1_level", 0.4 },    { "op1_attack", 0.005 }, { "op1_decay", 0.2 },
    { "op1_sustain", 0.85 }, { "op1_release", 0.25 }, { "op2_coarse", 2 },
    { "op2_level", 0.2 },    { "op2_attack", 0.005 }, { "op2_decay", 0.2 },
    { "op2_sustain", 0.7 },  { "op2_release", 0.25 }, { "op3_wave", 2 },
    { "op3_level", 0.19 },   { "op3_attack", 0.005 }, { "op3_decay", 0.2 },
    { "op3_sustain", 0.85 }, { "op3_release", 0.25 }, { "op4_level", 0.1 },
    { "op4_attack", 0.005 }, { "op4_decay", 0.2 },    { "op4_sustain", 0.5 },
    { "op4_release", 0.25 }, { "filter_type", 1 },    { "filter_cutoff", 3500 },
    { "dly_mix", 0.2 },
};

// Brass Lead (34): a 1:1 brass stack whose modulator attacks later than the carrier, so each note
// brightens.
const ParamOverride kBrassLead[] = {
    { "algorithm", 1 },      { "op1_level", 0.67 },   { "op1_attack", 0.03 },
    { "op1_decay", 0.3 },    { "op1_sustain", 0.8 },  { "op1_release", 0.25 },
    { "op2_level", 0.55 },   { "op2_attack", 0.08 },  { "op2_decay", 0.4 },
    { "op2_sustain", 0.45 }, { "op2_release", 0.25 }, { "op3_level", 0.2 },
    { "op3_attack", 0.05 },  { "op3_decay", 0.3 },    { "op3_sustain", 0.4 },
    { "op3_release", 0.25 }, { "op4_coarse", 2 },     { "op4_level", 0.1 },
    { "op4_attack", 0.05 },  { "op4_decay", 0.3 },    { "op4_sustain", 0.3 },
    { "op4_release", 0.25 }, { "filter_type", 1 },    { "filter_cutoff", 4000 },
    { "filter_reso", 1.3 },  { "rev_mix", 0.2 },      { "pressure_vibrato", 0.4 },
    { "op1_velocity", 0.2 }, { "op2_velocity", 0.6 }, { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Whistle Lead (35): an almost pure sine with a slow attack and vibrato on the wheel, high-passed.
const ParamOverride kWhistleLead[] = {
    { "algorithm", 1 },     { "op1_level", 0.95 },       { "op1_attack", 0.04 },
    { "op1_decay", 0.3 },   { "op1_sustain", 0.9 },      { "op1_release", 0.3 },
    { "op2_level", 0.05 },  { "op2_attack", 0.04 },      { "op2_decay", 0.3 },
    { "op2_sustain", 0.5 }, { "op2_release", 0.3 },      { "op3_coarse", 4 },
    { "op3_level", 0.03 },  { "op3_attack", 0.04 },      { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 }, { "op3_release", 0.3 },      { "op4_level", 0.02 },
    { "op4_attack", 0.04 }, { "op4_decay", 0.3 },        { "op4_sustain", 0.5 },
    { "op4_release", 0.3 }, { "lfo_rate", 5.5 },         { "lfo_pitch", 0.25 },
    { "filter_type", 2 },   { "filter_cutoff", 200 },    { "dly_mix", 0.2 },
    { "rev_mix", 0.3 },     { "pressure_vibrato", 0.5 },
};

// Neon Lead (36): a modulated saw and a square an octave up, bright and chorused, with a short
// echo.
const ParamOverride kNeonLead[] = {
    { "algorithm", 3 },      { "op1_wave", 3 },           { "op1_level", 0.92 },
    { "op1_attack", 0.005 }, { "op1_decay", 0.3 },        { "op1_sustain", 0.8 },
    { "op1_release", 0.3 },  { "op2_wave", 2 },           { "op2_coarse", 2 },
    { "op2_level", 0.5 },    { "op2_attack", 0.005 },     { "op2_decay", 0.3 },
    { "op2_sustain", 0.8 },  { "op2_release", 0.3 },      { "op3_level", 0.3 },
    { "op3_attack", 0.005 }, { "op3_decay", 0.3 },        { "op3_sustain", 0.6 },
    { "op3_release", 0.3 },  { "op4_coarse", 3 },         { "op4_level", 0.2 },
    { "op4_attack", 0.005 }, { "op4_decay", 0.3 },        { "op4_sustain", 0.5 },
    { "op4_release", 0.3 },  { "filter_type", 1 },        { "filter_cutoff", 5000 },
    { "filter_reso", 2 },    { "cho_mix", 0.25 },         { "dly_time", 300 },
    { "dly_mix", 0.3 },      { "macro_brightness", 0.6 },
};

// Violin Lead (37): a bowed 1:1 tone whose modulator swells in after the carrier, with wheel
// vibrato.
const ParamOverride kViolinLead[] = {
    { "algorithm", 1 },     { "op1_level", 0.72 },       { "op1_attack", 0.08 },
    { "op1_decay", 0.4 },   { "op1_sustain", 0.85 },     { "op1_release", 0.3 },
    { "op2_level", 0.5 },   { "op2_attack", 0.12 },      { "op2_decay", 0.4 },
    { "op2_sustain", 0.6 }, { "op2_release", 0.3 },      { "op3_coarse", 3 },
    { "op3_level", 0.2 },   { "op3_attack", 0.1 },       { "op3_decay", 0.4 },
    { "op3_sustain", 0.5 }, { "op3_release", 0.3 },      { "op4_level", 0.1 },
    { "op4_attack", 0.1 },  { "op4_decay", 0.4 },        { "op4_sustain", 0.5 },
    { "op4_release", 0.3 }, { "lfo_rate", 5.5 },         { "lfo_pitch", 0.3 },
    { "filter_type", 1 },   { "filter_cutoff", 4500 },   { "filter_reso", 1.5 },
    { "rev_mix", 0.3 },     { "pressure_vibrato", 0.6 },
};

// Laser Lead (38): each note starts an octave high and drops into pitch in 60 ms; bright and
// echoing.
const ParamOverride kLaserLead[] = {
    { "algorithm", 1 },      { "op1_level", 0.6 },    { "op1_attack", 0.003 },
    { "op1_decay", 0.3 },    { "op1_sustain", 0.8 },  { "op1_release", 0.25 },
    { "op2_coarse", 2 },     { "op2_level", 0.5 },    { "op2_attack", 0.003 },
    { "op2_decay", 0.3 },    { "op2_sustain", 0.6 },  { "op2_release", 0.25 },
    { "op3_level", 0.3 },    { "op3_attack", 0.003 }, { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 },  { "op3_release", 0.25 }, { "op4_level", 0.2 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.3 },    { "op4_sustain", 0.4 },
    { "op4_release", 0.25 }, { "pitch_depth", 12 },   { "pitch_attack", 0.001 },
    { "pitch_decay", 0.06 }, { "filter_type", 1 },    { "filter_cutoff", 7000 },
    { "filter_reso", 3 },    { "dly_mix", 0.3 },
};

// Power Lead (39): two detuned saws over a square an octave down, thick and present.
const ParamOverride kPowerLead[] = {
    { "algorithm", 0 },      { "op1_wave", 3 },         { "op1_level", 0.55 },
    { "op1_attack", 0.005 }, { "op1_decay", 0.3 },      { "op1_sustain", 0.85 },
    { "op1_release", 0.3 },  { "op2_wave", 3 },         { "op2_fine", 10 },
    { "op2_level", 0.5 },    { "op2_attack", 0.005 },   { "op2_decay", 0.3 },
    { "op2_sustain", 0.85 }, { "op2_release", 0.3 },    { "op3_wave", 2 },
    { "op3_coarse", 0.5 },   { "op3_level", 0.35 },     { "op3_attack", 0.005 },
    { "op3_decay", 0.3 },    { "op3_sustain", 0.85 },   { "op3_release", 0.3 },
    { "op4_coarse", 2 },     { "op4_level", 0.15 },     { "op4_attack", 0.005 },
    { "op4_decay", 0.3 },    { "op4_sustain", 0.8 },    { "op4_release", 0.3 },
    { "filter_type", 1 },    { "filter_cutoff", 3800 }, { "filter_reso", 1.8 },
    { "dly_mix", 0.25 },     { "rev_mix", 0.2 },        { "macro_brightness", 0.6 },
    { "macro_body", 0.55 },
};

// Sync Lead (94): a saw carrier with a strong 3:1 modulator, a tearing tone like hard sync.
const ParamOverride kSyncLead[] = {
    { "algorithm", 1 },      { "op1_wave", 3 },         { "op1_level", 0.51 },
    { "op1_attack", 0.003 }, { "op1_decay", 0.3 },      { "op1_sustain", 0.85 },
    { "op1_release", 0.25 }, { "op2_coarse", 3 },       { "op2_level", 0.45 },
    { "op2_attack", 0.003 }, { "op2_decay", 0.3 },      { "op2_sustain", 0.7 },
    { "op2_release", 0.25 }, { "op3_level", 0.25 },     { "op3_attack", 0.003 },
    { "op3_decay", 0.3 },    { "op3_sustain", 0.6 },    { "op3_release", 0.25 },
    { "op4_coarse", 2 },     { "op4_level", 0.1 },      { "op4_attack", 0.003 },
    { "op4_decay", 0.3 },    { "op4_sustain", 0.5 },    { "op4_release", 0.25 },
    { "filter_type", 1 },    { "filter_cutoff", 5000 }, { "filter_reso", 2.5 },
    { "dly_mix", 0.2 },
};

// Porta Lead (95): a mono lead whose every note glides into pitch from the last one, as with
// portamento; pressure adds vibrato.
const ParamOverride kPortaLead[] = {
    { "algorithm", 1 },          { "op1_level", 0.9 },    { "op1_attack", 0.01 },
    { "op1_decay", 0.3 },        { "op1_sustain", 0.85 }, { "op1_release", 0.3 },
    { "op2_level", 0.35 },       { "op2_attack", 0.01 },  { "op2_decay", 0.3 },
    { "op2_sustain", 0.6 },      { "op2_release", 0.3 },  { "op3_coarse", 2 },
    { "op3_level", 0.15 },       { "op3_attack", 0.01 },  { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 },      { "op3_release", 0.3 },  { "op4_level", 0.1 },
    { "op4_attack", 0.01 },      { "op4_decay", 0.3 },    { "op4_sustain", 0.5 },
    { "op4_release", 0.3 },      { "lfo_pitch", 0.25 },   { "filter_type", 1 },
    { "filter_cutoff", 4000 },   { "dly_mix", 0.25 },     { "rev_mix", 0.2 },
    { "voice_mode", 1 },         { "glide_time", 0.12 },  { "glide_mode", 0 },
    { "pressure_vibrato", 0.5 }, { "op2_velocity", 0.4 }, { "op3_velocity", 0.4 },
    { "op4_velocity", 0.4 },
};

// Acid Lead (96): a saw with a decaying 1:1 modulator through a very resonant low-pass.
const ParamOverride kAcidLead[] = {
    { "algorithm", 1 },        { "op1_wave", 3 },       { "op1_level", 0.8 },
    { "op1_attack", 0.003 },   { "op1_decay", 0.25 },   { "op1_sustain", 0.7 },
    { "op1_release", 0.2 },    { "op2_level", 0.3 },    { "op2_attack", 0.003 },
    { "op2_decay", 0.2 },      { "op2_sustain", 0.2 },  { "op2_release", 0.2 },
    { "op3_coarse", 2 },       { "op3_level", 0.2 },    { "op3_attack", 0.003 },
    { "op3_decay", 0.15 },     { "op3_sustain", 0.1 },  { "op3_release", 0.2 },
    { "op4_level", 0.1 },      { "op4_attack", 0.003 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 0.2 },  { "filter_type", 1 },
    { "filter_cutoff", 1800 }, { "filter_reso", 7 },    { "dly_time", 375 },
    { "dly_mix", 0.3 },        { "rev_mix", 0.15 },     { "macro_brightness", 0.65 },
};

// Flute Lead (97): a soft sine with a little 2:1 and 3:1 breath, a slow attack and wheel vibrato.
const ParamOverride kFluteLead[] = {
    { "algorithm", 1 },     { "op1_level", 0.95 },       { "op1_attack", 0.06 },
    { "op1_decay", 0.3 },   { "op1_sustain", 0.85 },     { "op1_release", 0.25 },
    { "op2_level", 0.12 },  { "op2_attack", 0.08 },      { "op2_decay", 0.3 },
    { "op2_sustain", 0.6 }, { "op2_release", 0.25 },     { "op3_coarse", 2 },
    { "op3_level", 0.05 },  { "op3_attack", 0.08 },      { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 }, { "op3_release", 0.25 },     { "op4_coarse", 3 },
    { "op4_level", 0.05 },  { "op4_attack", 0.08 },      { "op4_decay", 0.3 },
    { "op4_sustain", 0.5 }, { "op4_release", 0.25 },     { "lfo_rate", 5 },
    { "lfo_pitch", 0.2 },   { "filter_type", 1 },        { "filter_cutoff", 4000 },
    { "rev_mix", 0.3 },     { "pressure_vibrato", 0.5 },
};

// Growl Lead (98): a saw carrier under three modulators, one sub-octave, through a resonant
// low-pass.
const ParamOverride kGrowlLead[] = {
    { "algorithm", 5 },      { "op1_wave", 3 },       { "op1_level", 0.44 },
    { "op1_attack", 0.005 }, { "op1_decay", 0.3 },    { "op1_sustain", 0.8 },
    { "op1_release", 0.25 }, { "op2_level", 0.5 },    { "op2_attack", 0.005 },
    { "op2_decay", 0.3 },    { "op2_sustain", 0.7 },  { "op2_release", 0.25 },
    { "op3_coarse", 0.5 },   { "op3_level", 0.4 },    { "op3_attack", 0.005 },
    { "op3_decay", 0.3 },    { "op3_sustain", 0.6 },  { "op3_release", 0.25 },
    { "op4_level", 0.3 },    { "op4_attack", 0.005 }, { "op4_decay", 0.3 },
    { "op4_sustain", 0.5 },  { "op4_release", 0.25 }, { "lfo_rate", 7 },
    { "lfo_level", 0.4 },    { "filter_type", 1 },    { "filter_cutoff", 2600 },
    { "filter_reso", 4 },    { "dly_mix", 0.2 },
};

// Chiptune Lead (99): a bare square wave that starts and stops instantly, with fast wheel vibrato
// and a short echo.
const ParamOverride kChiptuneLead[] = {
    { "algorithm", 1 },      { "op1_wave", 2 },       { "op1_level", 0.65 },
    { "op1_attack", 0.001 }, { "op1_decay", 0.1 },    { "op1_sustain", 0.9 },
    { "op1_release", 0.05 }, { "op2_level", 0.05 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.1 },    { "op2_sustain", 0.5 },  { "op2_release", 0.05 },
    { "op3_level", 0.03 },   { "op3_attack", 0.001 }, { "op3_decay", 0.1 },
    { "op3_sustain", 0.5 },  { "op3_release", 0.05 }, { "op4_level", 0.02 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.1 },    { "op4_sustain", 0.5 },
    { "op4_release", 0.05 }, { "lfo_rate", 8 },       { "lfo_pitch", 0.4 },
    { "dly_time", 150 },     { "dly_mix", 0.2 },
};

// Sax Lead (100): a reedy 1:1 and 3:1 stack with a breathy attack, a peaky filter and vibrato.
const ParamOverride kSaxLead[] = {
    { "algorithm", 1 },      { "op1_level", 0.43 },     { "op1_attack", 0.04 },
    { "op1_decay", 0.3 },    { "op1_sustain", 0.8 },    { "op1_release", 0.2 },
    { "op2_level", 0.5 },    { "op2_attack", 0.05 },    { "op2_decay", 0.3 },
    { "op2_sustain", 0.55 }, { "op2_release", 0.2 },    { "op3_coarse", 3 },
    { "op3_level", 0.25 },   { "op3_attack", 0.05 },    { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 },  { "op3_release", 0.2 },    { "op4_level", 0.15 },
    { "op4_attack", 0.05 },  { "op4_decay", 0.3 },      { "op4_sustain", 0.4 },
    { "op4_release", 0.2 },  { "lfo_rate", 5 },         { "lfo_pitch", 0.2 },
    { "filter_type", 1 },    { "filter_cutoff", 3200 }, { "filter_reso", 2 },
    { "rev_mix", 0.25 },     { "macro_body", 0.6 },     { "pressure_vibrato", 0.5 },
};

// Trance Lead (101): two saws 24 cents apart, a saw octave and a sine sub, with a long dotted echo.
const ParamOverride kTranceLead[] = {
    { "algorithm", 0 },      { "op1_wave", 3 },       { "op1_fine", -12 },
    { "op1_level", 0.84 },   { "op1_attack", 0.003 }, { "op1_decay", 0.3 },
    { "op1_sustain", 0.85 }, { "op1_release", 0.3 },  { "op2_wave", 3 },
    { "op2_fine", 12 },      { "op2_level", 0.84 },   { "op2_attack", 0.003 },
    { "op2_decay", 0.3 },    { "op2_sustain", 0.85 }, { "op2_release", 0.3 },
    { "op3_wave", 3 },       { "op3_coarse", 2 },     { "op3_level", 0.5 },
    { "op3_attack", 0.003 }, { "op3_decay", 0.3 },    { "op3_sustain", 0.8 },
    { "op3_release", 0.3 },  { "op4_coarse", 0.5 },   { "op4_level", 0.34 },
    { "op4_attack", 0.003 }, { "op4_decay", 0.3 },    { "op4_sustain", 0.8 },
    { "op4_release", 0.3 },  { "filter_type", 1 },    { "filter_cutoff", 6000 },
    { "filter_reso", 1.5 },  { "cho_mix", 0.25 },     { "dly_time", 375 },
    { "dly_fdbk", 0.45 },    { "dly_mix", 0.35 },     { "rev_mix", 0.35 },
};

// Theremin (102): a nearly pure sine that glides up into each note, with wide vibrato on the wheel.
const ParamOverride kTheremin[] = {
    { "algorithm", 1 },          { "op1_level", 0.95 },     { "op1_attack", 0.15 },
    { "op1_decay", 0.3 },        { "op1_sustain", 0.95 },   { "op1_release", 0.5 },
    { "op2_level", 0.08 },       { "op2_attack", 0.15 },    { "op2_decay", 0.3 },
    { "op2_sustain", 0.8 },      { "op2_release", 0.5 },    { "op3_coarse", 2 },
    { "op3_level", 0.03 },       { "op3_attack", 0.15 },    { "op3_decay", 0.3 },
    { "op3_sustain", 0.5 },      { "op3_release", 0.5 },    { "op4_level", 0.02 },
    { "op4_attack", 0.15 },      { "op4_decay", 0.3 },      { "op4_sustain", 0.5 },
    { "op4_release", 0.5 },      { "pitch_depth", -1 },     { "pitch_attack", 0.001 },
    { "pitch_decay", 0.2 },      { "lfo_rate", 6 },         { "lfo_pitch", 0.5 },
    { "filter_type", 1 },        { "filter_cutoff", 3000 }, { "rev_mix", 0.35 },
    { "pressure_vibrato", 0.7 },
};

// Rave Stab Lead (103): saws at the root, fifth and octave over a sine sub, with a short body: a
// chord in one key.
const ParamOverride kRaveStabLead[] = {
    { "algorithm", 0 },      { "op1_wave", 3 },       { "op1_level", 0.59 },
    { "op1_attack", 0.002 }, { "op1_decay", 0.25 },   { "op1_sustain", 0.4 },
    { "op1_release", 0.2 },  { "op2_wave", 3 },       { "op2_coarse", 1.5 },
    { "op2_level", 0.52 },   { "op2_attack", 0.002 }, { "op2_decay", 0.25 },
    { "op2_sustain", 0.4 },  { "op2_release", 0.2 },  { "op3_wave", 3 },
    { "op3_coarse", 2 },     { "op3_fine", 8 },       { "op3_level", 0.46 },
    { "op3_attack", 0.002 }, { "op3_decay", 0.25 },   { "op3_sustain", 0.4 },
    { "op3_release", 0.2 },  { "op4_coarse", 0.5 },   { "op4_level", 0.39 },
    { "op4_attack", 0.002 }, { "op4_decay", 0.25 },   { "op4_sustain", 0.4 },
    { "op4_release", 0.2 },  { "filter_type", 1 },    { "filter_cutoff", 3500 },
    { "filter_reso", 2.5 },  { "dly_mix", 0.25 },     { "rev_mix", 0.3 },
};

//==============================================================================
// Plucks (40-47, 104-111): every sustain 0, so notes fall away while held; the modulators decay
// faster than the carrier for the bright-then-mellow attack of a plucked or struck string.

// Pluck (40): a 2.76 modulator gives a metallic snap that dies before the carrier.
const ParamOverride kPluck[] = {
    { "algorithm", 1 },      { "op1_level", 0.9 },         { "op1_attack", 0.002 },
    { "op1_decay", 0.3 },    { "op1_sustain", 0 },         { "op1_release", 0.12 },
    { "op2_coarse", 2.76 },  { "op2_level", 0.85 },        { "op2_attack", 0.002 },
    { "op2_decay", 0.15 },   { "op2_sustain", 0 },         { "op2_release", 0.12 },
    { "op3_level", 0.5 },    { "op3_attack", 0.002 },      { "op3_decay", 0.22 },
    { "op3_sustain", 0 },    { "op3_release", 0.12 },      { "op4_level", 0.4 },
    { "op4_attack", 0.002 }, { "op4_decay", 0.18 },        { "op4_sustain", 0 },
    { "op4_release", 0.12 }, { "filter_type", 1 },         { "filter_cutoff", 3200 },
    { "dly_mix", 0.25 },     { "macro_brightness", 0.65 },
};

// Karplus Pluck (41): a string-like pluck: a stack of fast-dying modulators over a half-second
// carrier.
const ParamOverride kKarplusPluck[] = {
    { "algorithm", 1 },        { "op1_level", 0.71 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.5 },      { "op1_sustain", 0 },    { "op1_release", 0.2 },
    { "op2_level", 0.55 },     { "op2_attack", 0.001 }, { "op2_decay", 0.08 },
    { "op2_sustain", 0 },      { "op2_release", 0.2 },  { "op3_coarse", 2 },
    { "op3_level", 0.3 },      { "op3_attack", 0.001 }, { "op3_decay", 0.05 },
    { "op3_sustain", 0 },      { "op3_release", 0.2 },  { "op4_coarse", 3 },
    { "op4_level", 0.2 },      { "op4_attack", 0.001 }, { "op4_decay", 0.03 },
    { "op4_sustain", 0 },      { "op4_release", 0.2 },  { "filter_type", 1 },
    { "filter_cutoff", 3500 }, { "filter_reso", 1.2 },  { "rev_mix", 0.2 },
    { "op1_velocity", 0.25 },  { "op2_velocity", 0.6 }, { "op3_velocity", 0.6 },
    { "op4_velocity", 0.6 },
};

// Marimba (42): a wooden bar: a 4:1 modulator that knocks for 60 ms, a 10:1 click and a soft sine
// body.
const ParamOverride kMarimba[] = {
    { "algorithm", 1 },    { "op1_level", 0.64 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.5 },  { "op1_sustain", 0 },    { "op1_release", 0.3 },
    { "op2_coarse", 4 },   { "op2_level", 0.35 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.06 }, { "op2_sustain", 0 },    { "op2_release", 0.3 },
    { "op3_coarse", 10 },  { "op3_level", 0.15 },   { "op3_attack", 0.001 },
    { "op3_decay", 0.03 }, { "op3_sustain", 0 },    { "op3_release", 0.3 },
    { "op4_level", 0.1 },  { "op4_attack", 0.001 }, { "op4_decay", 0.02 },
    { "op4_sustain", 0 },  { "op4_release", 0.3 },  { "rev_mix", 0.25 },
};

// Koto (43): a twangy 3:1 pluck on op1 with a quiet third-harmonic carrier for the string's edge.
const ParamOverride kKoto[] = {
    { "algorithm", 3 },        { "op1_level", 0.63 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.9 },      { "op1_sustain", 0 },    { "op1_release", 0.4 },
    { "op2_coarse", 3 },       { "op2_level", 0.14 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.4 },      { "op2_sustain", 0 },    { "op2_release", 0.4 },
    { "op3_coarse", 3 },       { "op3_level", 0.4 },    { "op3_attack", 0.001 },
    { "op3_decay", 0.15 },     { "op3_sustain", 0 },    { "op3_release", 0.4 },
    { "op4_level", 0.25 },     { "op4_attack", 0.001 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 0.4 },  { "filter_type", 1 },
    { "filter_cutoff", 6000 }, { "rev_mix", 0.3 },      { "op1_velocity", 0.25 },
    { "op2_velocity", 0.25 },  { "op3_velocity", 0.6 }, { "op4_velocity", 0.6 },
};

// Bass Pluck (44): a round, low-passed pluck: a 1:1 modulator gone after 100 ms.
const ParamOverride kBassPluck[] = {
    { "algorithm", 1 },      { "op1_level", 0.47 },    { "op1_attack", 0.001 },
    { "op1_decay", 0.45 },   { "op1_sustain", 0 },     { "op1_release", 0.15 },
    { "op2_level", 0.5 },    { "op2_attack", 0.001 },  { "op2_decay", 0.1 },
    { "op2_sustain", 0 },    { "op2_release", 0.15 },  { "op3_coarse", 2 },
    { "op3_level", 0.2 },    { "op3_attack", 0.001 },  { "op3_decay", 0.06 },
    { "op3_sustain", 0 },    { "op3_release", 0.15 },  { "op4_level", 0.1 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.05 },    { "op4_sustain", 0 },
    { "op4_release", 0.15 }, { "filter_type", 1 },     { "filter_cutoff", 1200 },
    { "filter_reso", 2 },    { "op1_velocity", 0.25 }, { "op2_velocity", 0.6 },
    { "op3_velocity", 0.6 }, { "op4_velocity", 0.6 },
};

// Synth Pluck (45): a detuned saw and a square carrier, the square snapped by a short stack (kept
// at exact ratios, so nothing beats below hearing), into a resonant filter and echo.
const ParamOverride kSynthPluck[] = {
    { "algorithm", 7 },          { "op1_wave", 3 },         { "op1_level", 0.68 },
    { "op1_attack", 0.001 },     { "op1_decay", 0.35 },     { "op1_sustain", 0 },
    { "op1_release", 0.15 },     { "op2_wave", 2 },         { "op2_level", 0.41 },
    { "op2_attack", 0.001 },     { "op2_decay", 0.3 },      { "op2_sustain", 0 },
    { "op2_release", 0.15 },     { "op3_level", 0.4 },      { "op3_attack", 0.001 },
    { "op3_decay", 0.1 },        { "op3_sustain", 0 },      { "op3_release", 0.15 },
    { "op4_coarse", 2 },         { "op4_level", 0.2 },      { "op4_attack", 0.001 },
    { "op4_decay", 0.08 },       { "op4_sustain", 0 },      { "op4_release", 0.15 },
    { "filter_type", 1 },        { "filter_cutoff", 2500 }, { "filter_reso", 3.5 },
    { "dly_time", 375 },         { "dly_mix", 0.3 },        { "rev_mix", 0.2 },
    { "macro_brightness", 0.6 }, { "op1_fine", -7 },        { "op1_velocity", 0.25 },
    { "op2_velocity", 0.25 },    { "op3_velocity", 0.6 },   { "op4_velocity", 0.6 },
};

// Harp (46): a long, soft string pluck with a ringing octave carrier, in a hall.
const ParamOverride kHarp[] = {
    { "algorithm", 2 },       { "op1_level", 0.49 },    { "op1_attack", 0.001 },
    { "op1_decay", 1.2 },     { "op1_sustain", 0 },     { "op1_release", 0.8 },
    { "op2_level", 0.3 },     { "op2_attack", 0.001 },  { "op2_decay", 0.15 },
    { "op2_sustain", 0 },     { "op2_release", 0.8 },   { "op3_coarse", 2 },
    { "op3_level", 0.22 },    { "op3_attack", 0.001 },  { "op3_decay", 0.8 },
    { "op3_sustain", 0 },     { "op3_release", 0.8 },   { "op4_level", 0.2 },
    { "op4_attack", 0.001 },  { "op4_decay", 0.1 },     { "op4_sustain", 0 },
    { "op4_release", 0.8 },   { "filter_type", 1 },     { "filter_cutoff", 5000 },
    { "rev_mix", 0.4 },       { "op1_velocity", 0.25 }, { "op2_velocity", 0.6 },
    { "op3_velocity", 0.25 }, { "op4_velocity", 0.6 },
};

// Nylon Pluck (47): a warm guitar-like pluck: modest 1:1 and 3:1 modulators that die quickly,
// darkened.
const ParamOverride kNylonPluck[] = {
    { "algorithm", 1 },        { "op1_level", 0.68 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.8 },      { "op1_sustain", 0 },    { "op1_release", 0.3 },
    { "op2_level", 0.35 },     { "op2_attack", 0.001 }, { "op2_decay", 0.12 },
    { "op2_sustain", 0 },      { "op2_release", 0.3 },  { "op3_coarse", 3 },
    { "op3_level", 0.15 },     { "op3_attack", 0.001 }, { "op3_decay", 0.06 },
    { "op3_sustain", 0 },      { "op3_release", 0.3 },  { "op4_coarse", 2 },
    { "op4_level", 0.08 },     { "op4_attack", 0.001 }, { "op4_decay", 0.05 },
    { "op4_sustain", 0 },      { "op4_release", 0.3 },  { "filter_type", 1 },
    { "filter_cutoff", 2600 }, { "rev_mix", 0.25 },     { "op1_velocity", 0.25 },
    { "op2_velocity", 0.6 },   { "op3_velocity", 0.6 }, { "op4_velocity", 0.6 },
};

// Banjo Pluck (104): a short, twangy pluck: 3:1 and 5:1 modulators and an octave carrier, thinned
// by a high-pass.
const ParamOverride kBanjoPluck[] = {
    { "algorithm", 3 },       { "op1_level", 0.59 },    { "op1_attack", 0.001 },
    { "op1_decay", 0.35 },    { "op1_sustain", 0 },     { "op1_release", 0.1 },
    { "op2_coarse", 2 },      { "op2_level", 0.17 },    { "op2_attack", 0.001 },
    { "op2_decay", 0.2 },     { "op2_sustain", 0 },     { "op2_release", 0.1 },
    { "op3_coarse", 3 },      { "op3_level", 0.45 },    { "op3_attack", 0.001 },
    { "op3_decay", 0.08 },    { "op3_sustain", 0 },     { "op3_release", 0.1 },
    { "op4_coarse", 5 },      { "op4_level", 0.2 },     { "op4_attack", 0.001 },
    { "op4_decay", 0.05 },    { "op4_sustain", 0 },     { "op4_release", 0.1 },
    { "filter_type", 2 },     { "filter_cutoff", 180 }, { "op1_velocity", 0.25 },
    { "op2_velocity", 0.25 }, { "op3_velocity", 0.6 },  { "op4_velocity", 0.6 },
};

// Kalimba (105): a metal tine: a 3.5 modulator for the knock and a faint 2.76 carrier for the
// inharmonic ring.
const ParamOverride kKalimba[] = {
    { "algorithm", 2 },        { "op1_level", 0.56 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.9 },      { "op1_sustain", 0 },    { "op1_release", 0.5 },
    { "op2_coarse", 3.5 },     { "op2_level", 0.3 },    { "op2_attack", 0.001 },
    { "op2_decay", 0.08 },     { "op2_sustain", 0 },    { "op2_release", 0.5 },
    { "op3_coarse", 2.76 },    { "op3_level", 0.11 },   { "op3_attack", 0.001 },
    { "op3_decay", 0.3 },      { "op3_sustain", 0 },    { "op3_release", 0.5 },
    { "op4_level", 0.1 },      { "op4_attack", 0.001 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 0.5 },  { "filter_type", 1 },
    { "filter_cutoff", 6000 }, { "rev_mix", 0.35 },
};

// Steel Drum (106): a pan: a 2.76 modulator and an octave carrier struck by a 3.5 one.
const ParamOverride kSteelDrum[] = {
    { "algorithm", 2 },     { "op1_level", 0.57 }, { "op1_attack", 0.001 },
    { "op1_decay", 0.7 },   { "op1_sustain", 0 },  { "op1_release", 0.4 },
    { "op2_coarse", 2.76 }, { "op2_level", 0.35 }, { "op2_attack", 0.001 },
    { "op2_decay", 0.2 },   { "op2_sustain", 0 },  { "op2_release", 0.4 },
    { "op3_coarse", 2 },    { "op3_level", 0.22 }, { "op3_attack", 0.001 },
    { "op3_decay", 0.5 },   { "op3_sustain", 0 },  { "op3_release", 0.4 },
    { "op4_coarse", 3.5 },  { "op4_level", 0.2 },  { "op4_attack", 0.001 },
    { "op4_decay", 0.15 },  { "op4_sustain", 0 },  { "op4_release", 0.4 },
    { "rev_mix", 0.3 },
};

// Muted Guitar (107): a palm-muted pluck: a very short body with a brief 1:1 and 3:1 attack, dark
// and dry.
const ParamOverride kMutedGuitar[] = {
    { "algorithm", 1 },      { "op1_level", 0.95 },    { "op1_attack", 0.001 },
    { "op1_decay", 0.18 },   { "op1_sustain", 0 },     { "op1_release", 0.06 },
    { "op2_level", 0.35 },   { "op2_attack", 0.001 },  { "op2_decay", 0.05 },
    { "op2_sustain", 0 },    { "op2_release", 0.06 },  { "op3_coarse", 3 },
    { "op3_level", 0.15 },   { "op3_attack", 0.001 },  { "op3_decay", 0.03 },
    { "op3_sustain", 0 },    { "op3_release", 0.06 },  { "op4_level", 0.1 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.02 },    { "op4_sustain", 0 },
    { "op4_release", 0.06 }, { "filter_type", 1 },     { "filter_cutoff", 1800 },
    { "filter_reso", 1 },    { "op1_velocity", 0.25 }, { "op2_velocity", 0.6 },
    { "op3_velocity", 0.6 }, { "op4_velocity", 0.6 },
};

// Crystal Pluck (108): a glassy pluck: a 3.5 modulator and an octave carrier with a 5:1 sparkle,
// echoing.
const ParamOverride kCrystalPluck[] = {
    { "algorithm", 2 },    { "op1_level", 0.6 },        { "op1_attack", 0.001 },
    { "op1_decay", 0.8 },  { "op1_sustain", 0 },        { "op1_release", 0.5 },
    { "op2_coarse", 3.5 }, { "op2_level", 0.25 },       { "op2_attack", 0.001 },
    { "op2_decay", 0.3 },  { "op2_sustain", 0 },        { "op2_release", 0.5 },
    { "op3_coarse", 2 },   { "op3_level", 0.35 },       { "op3_attack", 0.001 },
    { "op3_decay", 0.6 },  { "op3_sustain", 0 },        { "op3_release", 0.5 },
    { "op4_coarse", 5 },   { "op4_level", 0.2 },        { "op4_attack", 0.001 },
    { "op4_decay", 0.2 },  { "op4_sustain", 0 },        { "op4_release", 0.5 },
    { "filter_type", 2 },  { "filter_cutoff", 300 },    { "dly_mix", 0.2 },
    { "rev_mix", 0.4 },    { "macro_brightness", 0.6 },
};

// Wood Pluck (109): a dry knock: a 3:1 modulator that lasts 40 ms over a quarter-second body.
const ParamOverride kWoodPluck[] = {
    { "algorithm", 1 },      { "op1_level", 0.72 },   { "op1_attack", 0.001 },
    { "op1_decay", 0.25 },   { "op1_sustain", 0 },    { "op1_release", 0.1 },
    { "op2_coarse", 3 },     { "op2_level", 0.3 },    { "op2_attack", 0.001 },
    { "op2_decay", 0.04 },   { "op2_sustain", 0 },    { "op2_release", 0.1 },
    { "op3_level", 0.15 },   { "op3_attack", 0.001 }, { "op3_decay", 0.03 },
    { "op3_sustain", 0 },    { "op3_release", 0.1 },  { "op4_level", 0.1 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.02 },   { "op4_sustain", 0 },
    { "op4_release", 0.1 },  { "filter_type", 1 },    { "filter_cutoff", 2500 },
};

// Echo Pluck (110): a bright octave-modulated pluck repeated by a dotted-eighth echo.
const ParamOverride kEchoPluck[] = {
    { "algorithm", 1 },      { "op1_level", 1 },      { "op1_attack", 0.004 },
    { "op1_decay", 0.35 },   { "op1_sustain", 0 },    { "op1_release", 0.2 },
    { "op2_coarse", 2 },     { "op2_level", 0.45 },   { "op2_attack", 0.001 },
    { "op2_decay", 0.1 },    { "op2_sustain", 0 },    { "op2_release", 0.2 },
    { "op3_level", 0.2 },    { "op3_attack", 0.001 }, { "op3_decay", 0.08 },
    { "op3_sustain", 0 },    { "op3_release", 0.2 },  { "op4_level", 0.1 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.05 },   { "op4_sustain", 0 },
    { "op4_release", 0.2 },  { "filter_type", 1 },    { "filter_cutoff", 3500 },
    { "dly_time", 375 },     { "dly_fdbk", 0.55 },    { "dly_mix", 0.3 },
    { "rev_mix", 0.3 },      { "macro_space", 0.65 },
};

// Sitar Pluck (111): three modulators with long decays keep a buzzing edge on the string, and a
// slight pitch bend settles it.
const ParamOverride kSitarPluck[] = {
    { "algorithm", 5 },      { "op1_level", 0.41 },   { "op1_attack", 0.001 },
    { "op1_decay", 1.2 },    { "op1_sustain", 0 },    { "op1_release", 0.5 },
    { "op2_level", 0.35 },   { "op2_attack", 0.001 }, { "op2_decay", 0.8 },
    { "op2_sustain", 0 },    { "op2_release", 0.5 },  { "op3_coarse", 3 },
    { "op3_level", 0.3 },    { "op3_attack", 0.001 }, { "op3_decay", 1 },
    { "op3_sustain", 0 },    { "op3_release", 0.5 },  { "op4_level", 0.3 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.6 },    { "op4_sustain", 0 },
    { "op4_release", 0.5 },  { "pitch_depth", 0.5 },  { "pitch_attack", 0.001 },
    { "pitch_decay", 0.3 },  { "filter_type", 1 },    { "filter_cutoff", 5000 },
    { "filter_reso", 2.5 },  { "rev_mix", 0.25 },
};

//==============================================================================
// Bells (48-55, 112-119): every sustain 0 and long decays; modulators at non-integer ratios
// (1.41, 2.76, 3.5, 7.2) make the partials inharmonic, and most bells ring into a room.

// FM Bell (48): the classic 3.5 bell stack with a 7.2 glint, ringing out.
const ParamOverride kFMBell[] = {
    { "algorithm", 1 },    { "op1_level", 0.85 },   { "op1_attack", 0.002 },
    { "op1_decay", 1.2 },  { "op1_sustain", 0 },    { "op1_release", 1.8 },
    { "op2_coarse", 3.5 }, { "op2_level", 0.85 },   { "op2_attack", 0.002 },
    { "op2_decay", 0.8 },  { "op2_sustain", 0 },    { "op2_release", 1.8 },
    { "op3_level", 0.5 },  { "op3_attack", 0.002 }, { "op3_decay", 1 },
    { "op3_sustain", 0 },  { "op3_release", 1.8 },  { "op4_coarse", 7.2 },
    { "op4_level", 0.35 }, { "op4_attack", 0.002 }, { "op4_decay", 0.5 },
    { "op4_sustain", 0 },  { "op4_release", 1.8 },  { "rev_mix", 0.4 },
};

// Tubular Bell (49): a 3.5 modulator on the hum tone and a 7.2-struck partial at three times it,
// ringing long.
const ParamOverride kTubularBell[] = {
    { "algorithm", 2 },    { "op1_level", 0.77 }, { "op1_attack", 0.001 },
    { "op1_decay", 2.5 },  { "op1_sustain", 0 },  { "op1_release", 2.5 },
    { "op2_coarse", 3.5 }, { "op2_level", 0.45 }, { "op2_attack", 0.001 },
    { "op2_decay", 1.5 },  { "op2_sustain", 0 },  { "op2_release", 2.5 },
    { "op3_coarse", 3 },   { "op3_level", 0.26 }, { "op3_attack", 0.001 },
    { "op3_decay", 1.8 },  { "op3_sustain", 0 },  { "op3_release", 2.5 },
    { "op4_coarse", 7.2 }, { "op4_level", 0.3 },  { "op4_attack", 0.001 },
    { "op4_decay", 0.6 },  { "op4_sustain", 0 },  { "op4_release", 2.5 },
    { "rev_mix", 0.45 },   { "rev_size", 0.8 },
};

// Glass Bell (50): a 1.41 modulator for the glassy inharmonic ring and a short 5:1 shine.
const ParamOverride kGlassBell[] = {
    { "algorithm", 1 },     { "op1_level", 0.85 },   { "op1_attack", 0.001 },
    { "op1_decay", 1.8 },   { "op1_sustain", 0 },    { "op1_release", 2 },
    { "op2_coarse", 1.41 }, { "op2_level", 0.4 },    { "op2_attack", 0.001 },
    { "op2_decay", 1.2 },   { "op2_sustain", 0 },    { "op2_release", 2 },
    { "op3_coarse", 5 },    { "op3_level", 0.2 },    { "op3_attack", 0.001 },
    { "op3_decay", 0.6 },   { "op3_sustain", 0 },    { "op3_release", 2 },
    { "op4_level", 0.1 },   { "op4_attack", 0.001 }, { "op4_decay", 0.4 },
    { "op4_sustain", 0 },   { "op4_release", 2 },    { "rev_mix", 0.45 },
};

// Music Box Bell (51): two high carriers, an octave and two octaves up, struck by 3.5 and 2.76
// modulators.
const ParamOverride kMusicBoxBell[] = {
    { "algorithm", 2 },      { "op1_coarse", 2 },    { "op1_level", 0.9 },
    { "op1_attack", 0.001 }, { "op1_decay", 1.3 },   { "op1_sustain", 0 },
    { "op1_release", 1.5 },  { "op2_coarse", 3.5 },  { "op2_level", 0.3 },
    { "op2_attack", 0.001 }, { "op2_decay", 0.7 },   { "op2_sustain", 0 },
    { "op2_release", 1.5 },  { "op3_coarse", 4 },    { "op3_level", 0.49 },
    { "op3_attack", 0.001 }, { "op3_decay", 0.9 },   { "op3_sustain", 0 },
    { "op3_release", 1.5 },  { "op4_coarse", 2.76 }, { "op4_level", 0.2 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.5 },   { "op4_sustain", 0 },
    { "op4_release", 1.5 },  { "rev_mix", 0.4 },
};

// Gong (52): a sub-octave carrier under 1.41, 2.76 and 7.2 modulators that die slowly: a dense,
// dark crash.
const ParamOverride kGong[] = {
    { "algorithm", 5 },     { "op1_coarse", 0.5 },  { "op1_level", 0.85 },
    { "op1_attack", 0.01 }, { "op1_decay", 3 },     { "op1_sustain", 0 },
    { "op1_release", 3 },   { "op2_coarse", 1.41 }, { "op2_level", 0.45 },
    { "op2_attack", 0.02 }, { "op2_decay", 2.5 },   { "op2_sustain", 0 },
    { "op2_release", 3 },   { "op3_coarse", 2.76 }, { "op3_level", 0.4 },
    { "op3_attack", 0.01 }, { "op3_decay", 2 },     { "op3_sustain", 0 },
    { "op3_release", 3 },   { "op4_coarse", 7.2 },  { "op4_level", 0.25 },
    { "op4_attack", 0.01 }, { "op4_decay", 1.5 },   { "op4_sustain", 0 },
    { "op4_release", 3 },   { "filter_type", 1 },   { "filter_cutoff", 4000 },
    { "rev_mix", 0.55 },    { "rev_size", 0.9 },
};

// Chime (53): a 3.5 modulator decaying a little faster than the carrier, with a touch of 2.75.
const ParamOverride kChime[] = {
    { "algorithm", 1 },    { "op1_level", 0.85 },   { "op1_attack", 0.001 },
    { "op1_decay", 1.5 },  { "op1_sustain", 0 },    { "op1_release", 1.8 },
    { "op2_coarse", 3.5 }, { "op2_level", 0.5 },    { "op2_attack", 0.001 },
    { "op2_decay", 1 },    { "op2_sustain", 0 },    { "op2_release", 1.8 },
    { "op3_level", 0.2 },  { "op3_attack", 0.001 }, { "op3_decay", 0.8 },
    { "op3_sustain", 0 },  { "op3_release", 1.8 },  { "op4_coarse", 2.75 },
    { "op4_level", 0.15 }, { "op4_attack", 0.001 }, { "op4_decay", 0.5 },
    { "op4_sustain", 0 },  { "op4_release", 1.8 },  { "rev_mix", 0.4 },
};

// Celesta (54): a short, sweet bell: a 3.5 modulator and an octave carrier with a 7.2 glint.
const ParamOverride kCelesta[] = {
    { "algorithm", 2 },      { "op1_level", 0.89 }, { "op1_attack", 0.001 }, { "op1_decay", 0.9 },
    { "op1_sustain", 0 },    { "op1_release", 1 },  { "op2_coarse", 3.5 },   { "op2_level", 0.3 },
    { "op2_attack", 0.001 }, { "op2_decay", 0.3 },  { "op2_sustain", 0 },    { "op2_release", 1 },
    { "op3_coarse", 2 },     { "op3_level", 0.44 }, { "op3_attack", 0.001 }, { "op3_decay", 0.6 },
    { "op3_sustain", 0 },    { "op3_release", 1 },  { "op4_coarse", 7.2 },   { "op4_level", 0.15 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.2 },  { "op4_sustain", 0 },    { "op4_release", 1 },
    { "rev_mix", 0.35 },
};

// Temple Bell (55): a long-ringing 1.4 and 3.5 stack under a gentle low-pass, in a large room.
const ParamOverride kTempleBell[] = {
    { "algorithm", 1 },        { "op1_level", 0.99 },   { "op1_attack", 0.003 },
    { "op1_decay", 3 },        { "op1_sustain", 0 },    { "op1_release", 3 },
    { "op2_coarse", 1.4 },     { "op2_level", 0.55 },   { "op2_attack", 0.003 },
    { "op2_decay", 2 },        { "op2_sustain", 0 },    { "op2_release", 3 },
    { "op3_coarse", 3.5 },     { "op3_level", 0.3 },    { "op3_attack", 0.003 },
    { "op3_decay", 1.5 },      { "op3_sustain", 0 },    { "op3_release", 3 },
    { "op4_level", 0.15 },     { "op4_attack", 0.003 }, { "op4_decay", 1 },
    { "op4_sustain", 0 },      { "op4_release", 3 },    { "filter_type", 1 },
    { "filter_cutoff", 3500 }, { "rev_mix", 0.5 },      { "rev_size", 0.85 },
};

// Cathedral Bell (112): a hum an octave down struck by 1.41 and a strike tone at the note struck
// by 3.5, in a vast space.
const ParamOverride kCathedralBell[] = {
    { "algorithm", 2 },      { "op1_coarse", 0.5 },  { "op1_level", 0.6 },
    { "op1_attack", 0.003 }, { "op1_decay", 3.5 },   { "op1_sustain", 0 },
    { "op1_release", 4 },    { "op2_coarse", 1.41 }, { "op2_level", 0.5 },
    { "op2_attack", 0.001 }, { "op2_decay", 2.5 },   { "op2_sustain", 0 },
    { "op2_release", 4 },    { "op3_level", 0.35 },  { "op3_attack", 0.003 },
    { "op3_decay", 2.8 },    { "op3_sustain", 0 },   { "op3_release", 4 },
    { "op4_coarse", 3.5 },   { "op4_level", 0.35 },  { "op4_attack", 0.001 },
    { "op4_decay", 1.8 },    { "op4_sustain", 0 },   { "op4_release", 4 },
    { "rev_mix", 0.65 },     { "rev_size", 0.95 },   { "macro_space", 0.65 },
};

// Sleigh Bell (113): tiny, short, bright jingles (7.2 and 3.5 over an octave carrier); the mod
// wheel shakes them.
const ParamOverride kSleighBell[] = {
    { "algorithm", 1 },      { "op1_coarse", 2 },      { "op1_level", 1 },
    { "op1_attack", 0.001 }, { "op1_decay", 0.5 },     { "op1_sustain", 0 },
    { "op1_release", 0.5 },  { "op2_coarse", 7.2 },    { "op2_level", 0.5 },
    { "op2_attack", 0.001 }, { "op2_decay", 0.3 },     { "op2_sustain", 0 },
    { "op2_release", 0.5 },  { "op3_coarse", 3.5 },    { "op3_level", 0.3 },
    { "op3_attack", 0.001 }, { "op3_decay", 0.25 },    { "op3_sustain", 0 },
    { "op3_release", 0.5 },  { "op4_coarse", 1.41 },   { "op4_level", 0.2 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.2 },     { "op4_sustain", 0 },
    { "op4_release", 0.5 },  { "lfo_rate", 12 },       { "lfo_level", 0.6 },
    { "filter_type", 2 },    { "filter_cutoff", 800 }, { "rev_mix", 0.3 },
};

// Iron Bell (114): a heavy 2.76 modulator, itself pushed by 1.38 (half of it, so the two never
// beat below hearing), gives a hard, clanging strike.
const ParamOverride kIronBell[] = {
    { "algorithm", 1 },     { "op1_level", 0.85 },   { "op1_attack", 0.001 },
    { "op1_decay", 1.6 },   { "op1_sustain", 0 },    { "op1_release", 1.8 },
    { "op2_coarse", 2.76 }, { "op2_level", 0.6 },    { "op2_attack", 0.001 },
    { "op2_decay", 1.2 },   { "op2_sustain", 0 },    { "op2_release", 1.8 },
    { "op3_coarse", 1.38 }, { "op3_level", 0.35 },   { "op3_attack", 0.001 },
    { "op3_decay", 0.8 },   { "op3_sustain", 0 },    { "op3_release", 1.8 },
    { "op4_level", 0.2 },   { "op4_attack", 0.001 }, { "op4_decay", 0.5 },
    { "op4_sustain", 0 },   { "op4_release", 1.8 },  { "rev_mix", 0.35 },
};

// Fairy Bell (115): two high, detuned bell carriers with 3.5 and 7.2 modulators and a long echo.
const ParamOverride kFairyBell[] = {
    { "algorithm", 2 },       { "op1_coarse", 2 },     { "op1_level", 1 },
    { "op1_attack", 0.001 },  { "op1_decay", 1.5 },    { "op1_sustain", 0 },
    { "op1_release", 2 },     { "op2_coarse", 3.5 },   { "op2_level", 0.3 },
    { "op2_attack", 0.001 },  { "op2_decay", 0.9 },    { "op2_sustain", 0 },
    { "op2_release", 2 },     { "op3_coarse", 4 },     { "op3_fine", 7 },
    { "op3_level", 0.75 },    { "op3_attack", 0.001 }, { "op3_decay", 1.2 },
    { "op3_sustain", 0 },     { "op3_release", 2 },    { "op4_coarse", 7.2 },
    { "op4_level", 0.2 },     { "op4_attack", 0.001 }, { "op4_decay", 0.5 },
    { "op4_sustain", 0 },     { "op4_release", 2 },    { "filter_type", 2 },
    { "filter_cutoff", 500 }, { "dly_time", 333 },     { "dly_fdbk", 0.5 },
    { "dly_mix", 0.3 },       { "rev_mix", 0.4 },      { "macro_space", 0.7 },
};

// Deep Bell (116): a sub-octave carrier with a 1.4 modulator that rings for seconds, dark.
const ParamOverride kDeepBell[] = {
    { "algorithm", 1 },      { "op1_coarse", 0.5 },     { "op1_level", 1 },
    { "op1_attack", 0.004 }, { "op1_decay", 3.5 },      { "op1_sustain", 0 },
    { "op1_release", 2.5 },  { "op2_coarse", 1.4 },     { "op2_level", 0.5 },
    { "op2_attack", 0.004 }, { "op2_decay", 1.8 },      { "op2_sustain", 0 },
    { "op2_release", 2.5 },  { "op3_coarse", 3.5 },     { "op3_level", 0.2 },
    { "op3_attack", 0.001 }, { "op3_decay", 1 },        { "op3_sustain", 0 },
    { "op3_release", 2.5 },  { "op4_level", 0.1 },      { "op4_attack", 0.001 },
    { "op4_decay", 0.6 },    { "op4_sustain", 0 },      { "op4_release", 2.5 },
    { "filter_type", 1 },    { "filter_cutoff", 1600 }, { "rev_mix", 0.35 },
};

// Bright Chime (117): an octave-up chime struck hard by 3.5 and 7.2 modulators, high-passed.
const ParamOverride kBrightChime[] = {
    { "algorithm", 1 },      { "op1_coarse", 2 },          { "op1_level", 1 },
    { "op1_attack", 0.001 }, { "op1_decay", 1.2 },         { "op1_sustain", 0 },
    { "op1_release", 1.5 },  { "op2_coarse", 3.5 },        { "op2_level", 0.6 },
    { "op2_attack", 0.001 }, { "op2_decay", 0.9 },         { "op2_sustain", 0 },
    { "op2_release", 1.5 },  { "op3_coarse", 7.2 },        { "op3_level", 0.25 },
    { "op3_attack", 0.001 }, { "op3_decay", 0.6 },         { "op3_sustain", 0 },
    { "op3_release", 1.5 },  { "op4_coarse", 1.41 },       { "op4_level", 0.15 },
    { "op4_attack", 0.001 }, { "op4_decay", 0.4 },         { "op4_sustain", 0 },
    { "op4_release", 1.5 },  { "filter_type", 2 },         { "filter_cutoff", 600 },
    { "rev_mix", 0.4 },      { "macro_brightness", 0.65 },
};

// Tine Bell (118): a tine body on op1 and a 3.5 bell partial on op3 struck by a 14:1 click.
const ParamOverride kTineBell[] = {
    { "algorithm", 2 },        { "op1_level", 1 },      { "op1_attack", 0.001 },
    { "op1_decay", 1.6 },      { "op1_sustain", 0 },    { "op1_release", 1.5 },
    { "op2_level", 0.3 },      { "op2_attack", 0.001 }, { "op2_decay", 0.8 },
    { "op2_sustain", 0 },      { "op2_release", 1.5 },  { "op3_coarse", 3.5 },
    { "op3_level", 0.66 },     { "op3_attack", 0.001 }, { "op3_decay", 1 },
    { "op3_sustain", 0 },      { "op3_release", 1.5 },  { "op4_coarse", 14 },
    { "op4_level", 0.3 },      { "op4_attack", 0.001 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 1.5 },  { "filter_type", 1 },
    { "filter_cutoff", 6000 }, { "cho_mix", 0.25 },     { "rev_mix", 0.35 },
};

// Ancient Bell (119): a worn bronze bell: 2.76 and 1.38 modulators (the second pushed by 3.5),
// slowly chorused.
const ParamOverride kAncientBell[] = {
    { "algorithm", 5 },     { "op1_level", 0.85 },     { "op1_attack", 0.003 },
    { "op1_decay", 1.8 },   { "op1_sustain", 0 },      { "op1_release", 2.5 },
    { "op2_coarse", 2.76 }, { "op2_level", 0.35 },     { "op2_attack", 0.001 },
    { "op2_decay", 2 },     { "op2_sustain", 0 },      { "op2_release", 2.5 },
    { "op3_coarse", 1.38 }, { "op3_level", 0.35 },     { "op3_attack", 0.001 },
    { "op3_decay", 1.8 },   { "op3_sustain", 0 },      { "op3_release", 2.5 },
    { "op4_coarse", 3.5 },  { "op4_level", 0.2 },      { "op4_attack", 0.001 },
    { "op4_decay", 1 },     { "op4_sustain", 0 },      { "op4_release", 2.5 },
    { "filter_type", 1 },   { "filter_cutoff", 4500 }, { "filter_reso", 1.2 },
    { "cho_rate", 0.2 },    { "cho_mix", 0.2 },        { "rev_mix", 0.5 },
};

//==============================================================================
// FX (56-63, 120-127): pitch envelopes of 12 to 24 semitones, inharmonic ratios, LFO depths for the
// mod wheel with Movement above the middle, and Space above the middle over delay and reverb.

// Space Whale (56): a slow stack whose pitch rises an octave and sinks back, in a huge echoing
// space.
const ParamOverride kSpaceWhale[] = {
    { "algorithm", 1 },     { "op1_level", 0.8 },   { "op1_attack", 0.6 },
    { "op1_decay", 1 },     { "op1_sustain", 0.6 }, { "op1_release", 1.8 },
    { "op2_level", 0.85 },  { "op2_attack", 0.6 },  { "op2_decay", 1 },
    { "op2_sustain", 0.6 }, { "op2_release", 1.8 }, { "op3_coarse", 2.76 },
    { "op3_level", 0.55 },  { "op3_attack", 0.6 },  { "op3_decay", 1 },
    { "op3_sustain", 0.6 }, { "op3_release", 1.8 }, { "op4_level", 0.4 },
    { "op4_attack", 0.6 },  { "op4_decay", 1 },     { "op4_sustain", 0.6 },
    { "op4_release", 1.8 }, { "pitch_depth", 12 },  { "pitch_attack", 0.3 },
    { "pitch_decay", 1 },   { "pitch_sustain", 0 }, { "pitch_release", 0.5 },
    { "rev_mix", 0.7 },     { "rev_size", 0.9 },    { "dly_mix", 0.5 },
    { "dly_time", 500 },    { "dly_fdbk", 0.5 },    { "macro_space", 0.9 },
};

// Alien Transmission (57): two carriers, at the note and at 1.41, under 3.5 and 7.2 modulators, a
// slow octave swoop and a short, fed-back echo.
const ParamOverride kAlienTransmission[] = {
    { "algorithm", 2 },       { "op1_level", 1 },         { "op1_attack", 0.01 },
    { "op1_decay", 0.5 },     { "op1_sustain", 0.85 },    { "op1_release", 0.8 },
    { "op2_coarse", 3.5 },    { "op2_level", 0.5 },       { "op2_attack", 0.01 },
    { "op2_decay", 0.5 },     { "op2_sustain", 0.6 },     { "op2_release", 0.8 },
    { "op3_coarse", 1.41 },   { "op3_level", 0.72 },      { "op3_attack", 0.01 },
    { "op3_decay", 0.5 },     { "op3_sustain", 0.85 },    { "op3_release", 0.8 },
    { "op4_coarse", 7.2 },    { "op4_level", 0.35 },      { "op4_attack", 0.01 },
    { "op4_decay", 0.5 },     { "op4_sustain", 0.5 },     { "op4_release", 0.8 },
    { "pitch_depth", 12 },    { "pitch_attack", 0.5 },    { "pitch_decay", 0.5 },
    { "pitch_sustain", 0.3 }, { "lfo_rate", 9 },          { "lfo_pitch", 2 },
    { "dly_time", 180 },      { "dly_fdbk", 0.6 },        { "dly_mix", 0.3 },
    { "rev_mix", 0.3 },       { "macro_movement", 0.75 }, { "macro_space", 0.7 },
};

// Riser (58): the pitch envelope climbs an octave over a few seconds and stays there; a detuned saw
// beside a saw carrier under an exact brightening stack.
const ParamOverride kRiser[] = {
    { "algorithm", 7 },     { "op1_wave", 3 },       { "op1_level", 1 },
    { "op1_attack", 0.15 }, { "op1_decay", 1 },      { "op1_sustain", 0.9 },
    { "op1_release", 1 },   { "op2_wave", 3 },       { "op2_level", 1 },
    { "op2_attack", 0.15 }, { "op2_decay", 1 },      { "op2_sustain", 0.9 },
    { "op2_release", 1 },   { "op3_level", 0.3 },    { "op3_attack", 1 },
    { "op3_decay", 1 },     { "op3_sustain", 0.8 },  { "op3_release", 1 },
    { "op4_coarse", 2 },    { "op4_level", 0.2 },    { "op4_attack", 1 },
    { "op4_decay", 1 },     { "op4_sustain", 0.7 },  { "op4_release", 1 },
    { "pitch_depth", 12 },  { "pitch_attack", 0.8 }, { "pitch_sustain", 1 },
    { "pitch_release", 1 }, { "lfo_rate", 8 },       { "lfo_level", 0.3 },
    { "dly_mix", 0.15 },    { "rev_mix", 0.1 },      { "macro_movement", 0.65 },
    { "macro_space", 0.7 }, { "op1_fine", -15 },
};

// Falling Star (59): a bell tone that starts two octaves up and falls into pitch over a few
// seconds, trailing echoes.
const ParamOverride kFallingStar[] = {
    { "algorithm", 1 },      { "op1_level", 1 },     { "op1_attack", 0.01 },
    { "op1_decay", 2 },      { "op1_sustain", 0.5 }, { "op1_release", 1.5 },
    { "op2_coarse", 3.5 },   { "op2_level", 0.35 },  { "op2_attack", 0.01 },
    { "op2_decay", 1.5 },    { "op2_sustain", 0.2 }, { "op2_release", 1.5 },
    { "op3_level", 0.2 },    { "op3_attack", 0.01 }, { "op3_decay", 1 },
    { "op3_sustain", 0 },    { "op3_release", 1.5 }, { "op4_level", 0.1 },
    { "op4_attack", 0.01 },  { "op4_decay", 0.8 },   { "op4_sustain", 0 },
    { "op4_release", 1.5 },  { "pitch_depth", 24 },  { "pitch_attack", 0.001 },
    { "pitch_decay", 1.5 },  { "pitch_release", 1 }, { "lfo_rate", 3 },
    { "lfo_pitch", 0.5 },    { "dly_time", 430 },    { "dly_fdbk", 0.6 },
    { "dly_mix", 0.45 },     { "rev_mix", 0.55 },    { "macro_movement", 0.6 },
    { "macro_space", 0.75 },
};

// Wind Chimes (60): four inharmonic carriers with different decays and a chirp at the strike,
// repeated by a long echo.
const ParamOverride kWindChimes[] = {
    { "algorithm", 0 },     { "op1_level", 0.94 },     { "op1_attack", 0.001 },
    { "op1_decay", 2 },     { "op1_sustain", 0 },      { "op1_release", 2 },
    { "op2_coarse", 2.76 }, { "op2_level", 0.81 },     { "op2_attack", 0.001 },
    { "op2_decay", 1.5 },   { "op2_sustain", 0 },      { "op2_release", 2 },
    { "op3_coarse", 5.4 },  { "op3_level", 0.67 },     { "op3_attack", 0.001 },
    { "op3_decay", 1.2 },   { "op3_sustain", 0 },      { "op3_release", 2 },
    { "op4_coarse", 8.93 }, { "op4_level", 0.53 },     { "op4_attack", 0.001 },
    { "op4_decay", 0.9 },   { "op4_sustain", 0 },      { "op4_release", 2 },
    { "pitch_depth", 12 },  { "pitch_attack", 0.001 }, { "pitch_decay", 0.01 },
    { "lfo_rate", 4 },      { "lfo_level", 0.5 },      { "dly_time", 280 },
    { "dly_fdbk", 0.7 },    { "dly_mix", 0.5 },        { "rev_mix", 0.6 },
    { "rev_size", 0.9 },    { "macro_movement", 0.6 }, { "macro_space", 0.7 },
};

// Sub Drop (61): a sub-octave sine that dives two octaves into the note in half a second and booms
// on.
const ParamOverride kSubDrop[] = {
    { "algorithm", 1 },        { "op1_coarse", 0.5 },   { "op1_level", 0.9 },
    { "op1_attack", 0.001 },   { "op1_decay", 1.5 },    { "op1_sustain", 0.9 },
    { "op1_release", 1 },      { "op2_coarse", 0.5 },   { "op2_level", 0.25 },
    { "op2_attack", 0.001 },   { "op2_decay", 0.3 },    { "op2_sustain", 0.2 },
    { "op2_release", 1 },      { "op3_level", 0.1 },    { "op3_attack", 0.001 },
    { "op3_decay", 0.2 },      { "op3_sustain", 0 },    { "op3_release", 1 },
    { "op4_level", 0.05 },     { "op4_attack", 0.001 }, { "op4_decay", 0.1 },
    { "op4_sustain", 0 },      { "op4_release", 1 },    { "pitch_depth", 24 },
    { "pitch_attack", 0.001 }, { "pitch_decay", 0.45 }, { "pitch_release", 0.5 },
    { "lfo_rate", 2 },         { "lfo_level", 0.3 },    { "filter_type", 1 },
    { "filter_cutoff", 800 },  { "rev_mix", 0.05 },     { "rev_size", 0.8 },
    { "macro_movement", 0.6 }, { "macro_body", 0.7 },   { "macro_space", 0.6 },
};

// Crystal (62): carriers an octave and two octaves up under 3.5 and 7.2 modulators, a sparkling
// octave chirp, a triangle tremolo on the wheel.
const ParamOverride kCrystal[] = {
    { "algorithm", 2 },        { "op1_coarse", 2 },       { "op1_level", 1 },
    { "op1_attack", 0.01 },    { "op1_decay", 1.5 },      { "op1_sustain", 0.6 },
    { "op1_release", 1.5 },    { "op2_coarse", 3.5 },     { "op2_level", 0.35 },
    { "op2_attack", 0.01 },    { "op2_decay", 1.5 },      { "op2_sustain", 0.3 },
    { "op2_release", 1.5 },    { "op3_coarse", 4 },       { "op3_fine", 9 },
    { "op3_level", 0.79 },     { "op3_attack", 0.01 },    { "op3_decay", 1.5 },
    { "op3_sustain", 0.6 },    { "op3_release", 1.5 },    { "op4_coarse", 7.2 },
    { "op4_level", 0.2 },      { "op4_attack", 0.01 },    { "op4_decay", 1 },
    { "op4_sustain", 0.3 },    { "op4_release", 1.5 },    { "pitch_depth", 12 },
    { "pitch_attack", 0.001 }, { "pitch_decay", 0.08 },   { "lfo_rate", 7 },
    { "lfo_level", 0.5 },      { "dly_mix", 0.3 },        { "rev_mix", 0.4 },
    { "rev_size", 0.9 },       { "macro_movement", 0.7 }, { "macro_space", 0.75 },
};

// Nightmare (63): a low, dissonant cluster (a sub-octave carrier pushed by 0.7, itself pushed
// by 2.76, beside a 1.41 carrier) that sinks an octave while the wheel adds a slow, wide warble.
const ParamOverride kNightmare[] = {
    { "algorithm", 3 },     { "op1_coarse", 0.5 },     { "op1_level", 1 },
    { "op1_attack", 0.4 },  { "op1_decay", 1 },        { "op1_sustain", 0.85 },
    { "op1_release", 2 },   { "op2_coarse", 1.41 },    { "op2_level", 1 },
    { "op2_attack", 0.4 },  { "op2_decay", 1 },        { "op2_sustain", 0.8 },
    { "op2_release", 2 },   { "op3_coarse", 0.7 },     { "op3_level", 0.4 },
    { "op3_attack", 1 },    { "op3_decay", 1 },        { "op3_sustain", 0.6 },
    { "op3_release", 2 },   { "op4_coarse", 2.76 },    { "op4_level", 0.4 },
    { "op4_attack", 1 },    { "op4_decay", 1 },        { "op4_sustain", 0.6 },
    { "op4_release", 2 },   { "pitch_depth", -12 },    { "pitch_attack", 2 },
    { "pitch_sustain", 1 }, { "lfo_rate", 0.3 },       { "lfo_pitch", 1 },
    { "filter_type", 1 },   { "filter_cutoff", 2000 }, { "dly_mix", 0.2 },
    { "rev_mix", 0.25 },    { "macro_movement", 0.7 }, { "macro_space", 0.7 },
};

// Laser Zap (120): two bright stacks an octave apart dive two octaves in 80 ms and buzz on, fired
// into a fast echo.
const ParamOverride kLaserZap[] = {
    { "algorithm", 2 },        { "op1_level", 1 },      { "op1_attack", 0.001 },
    { "op1_decay", 0.4 },      { "op1_sustain", 0.6 },  { "op1_release", 0.2 },
    { "op2_level", 0.6 },      { "op2_attack", 0.001 }, { "op2_decay", 0.2 },
    { "op2_sustain", 0.35 },   { "op2_release", 0.2 },  { "op3_coarse", 2 },
    { "op3_level", 1 },        { "op3_attack", 0.001 }, { "op3_decay", 0.4 },
    { "op3_sustain", 0.6 },    { "op3_release", 0.2 },  { "op4_coarse", 2 },
    { "op4_level", 0.4 },      { "op4_attack", 0.001 }, { "op4_decay", 0.2 },
    { "op4_sustain", 0.3 },    { "op4_release", 0.2 },  { "pitch_depth", 24 },
    { "pitch_attack", 0.001 }, { "pitch_decay", 0.08 }, { "lfo_rate", 10 },
    { "lfo_pitch", 1 },        { "dly_time", 150 },     { "dly_fdbk", 0.6 },
    { "dly_mix", 0.2 },        { "rev_mix", 0.3 },      { "macro_movement", 0.6 },
    { "macro_space", 0.65 },
};

// Reverse Swell (121): a slow swell that slides up an octave into pitch, like a tape played
// backwards.
const ParamOverride kReverseSwell[] = {
    { "algorithm", 2 },        { "op1_level", 1 },      { "op1_attack", 0.6 },
    { "op1_decay", 1 },        { "op1_sustain", 1 },    { "op1_release", 0.3 },
    { "op2_level", 0.35 },     { "op2_attack", 0.9 },   { "op2_decay", 1 },
    { "op2_sustain", 0.8 },    { "op2_release", 0.3 },  { "op3_coarse", 2 },
    { "op3_level", 1 },        { "op3_attack", 0.6 },   { "op3_decay", 1 },
    { "op3_sustain", 1 },      { "op3_release", 0.3 },  { "op4_coarse", 3 },
    { "op4_level", 0.2 },      { "op4_attack", 0.9 },   { "op4_decay", 1 },
    { "op4_sustain", 0.7 },    { "op4_release", 0.3 },  { "pitch_depth", -12 },
    { "pitch_attack", 0.001 }, { "pitch_decay", 1 },    { "pitch_release", 0.3 },
    { "lfo_rate", 0.5 },       { "lfo_pitch", 0.3 },    { "cho_mix", 0.3 },
    { "dly_mix", 0.2 },        { "rev_mix", 0.4 },      { "rev_size", 0.9 },
    { "macro_movement", 0.6 }, { "macro_space", 0.65 },
};

// Robot Voice (122): a square carrier pushed by a 1.5 stack into a buzzing, vocal tone, chopped by
// a fast tremolo on the wheel, with a metallic echo.
const ParamOverride kRobotVoice[] = {
    { "algorithm", 1 },        { "op1_wave", 2 },         { "op1_level", 0.6 },
    { "op1_attack", 0.005 },   { "op1_decay", 0.3 },      { "op1_sustain", 0.85 },
    { "op1_release", 0.15 },   { "op2_coarse", 1.5 },     { "op2_level", 0.5 },
    { "op2_attack", 0.005 },   { "op2_decay", 0.3 },      { "op2_sustain", 0.8 },
    { "op2_release", 0.15 },   { "op3_level", 0.3 },      { "op3_attack", 0.005 },
    { "op3_decay", 0.3 },      { "op3_sustain", 0.6 },    { "op3_release", 0.15 },
    { "op4_level", 0.2 },      { "op4_attack", 0.005 },   { "op4_decay", 0.3 },
    { "op4_sustain", 0.5 },    { "op4_release", 0.15 },   { "pitch_depth", 12 },
    { "pitch_attack", 0.001 }, { "pitch_decay", 0.04 },   { "lfo_rate", 12 },
    { "lfo_level", 1 },        { "filter_type", 1 },      { "filter_cutoff", 2500 },
    { "filter_reso", 6 },      { "dly_time", 90 },        { "dly_fdbk", 0.4 },
    { "dly_mix", 0.25 },       { "macro_movement", 0.7 }, { "macro_space", 0.6 },
};

// Underwater (123): a bubbling bloop: the pitch leaps up from an octave below, a resonant low-pass
// and deep, slow chorus.
const ParamOverride kUnderwater[] = {
    { "algorithm", 1 },     { "op1_level", 0.8 },       { "op1_attack", 0.01 },
    { "op1_decay", 0.5 },   { "op1_sustain", 0.8 },     { "op1_release", 0.5 },
    { "op2_coarse", 0.5 },  { "op2_level", 0.45 },      { "op2_attack", 0.01 },
    { "op2_decay", 0.5 },   { "op2_sustain", 0.6 },     { "op2_release", 0.5 },
    { "op3_coarse", 1.5 },  { "op3_level", 0.25 },      { "op3_attack", 0.01 },
    { "op3_decay", 0.5 },   { "op3_sustain", 0.5 },     { "op3_release", 0.5 },
    { "op4_level", 0.2 },   { "op4_attack", 0.01 },     { "op4_decay", 0.5 },
    { "op4_sustain", 0.4 }, { "op4_release", 0.5 },     { "pitch_depth", -12 },
    { "pitch_decay", 0.3 }, { "lfo_rate", 3 },          { "lfo_pitch", 1.5 },
    { "filter_type", 1 },   { "filter_cutoff", 700 },   { "filter_reso", 5 },
    { "cho_rate", 0.3 },    { "cho_depth", 0.8 },       { "cho_mix", 0.6 },
    { "rev_mix", 0.6 },     { "macro_movement", 0.75 }, { "macro_space", 0.7 },
};

// Alarm (124): a square siren that whoops up an octave and settles half an octave above; the wheel
// adds a slow two-tone sweep.
const ParamOverride kAlarm[] = {
    { "algorithm", 1 },       { "op1_wave", 2 },          { "op1_level", 1 },
    { "op1_attack", 0.005 },  { "op1_decay", 0.3 },       { "op1_sustain", 0.9 },
    { "op1_release", 0.1 },   { "op2_coarse", 2 },        { "op2_level", 0.1 },
    { "op2_attack", 0.005 },  { "op2_decay", 0.3 },       { "op2_sustain", 0.8 },
    { "op2_release", 0.1 },   { "op3_level", 0.05 },      { "op3_attack", 0.005 },
    { "op3_decay", 0.3 },     { "op3_sustain", 0.5 },     { "op3_release", 0.1 },
    { "op4_level", 0.05 },    { "op4_attack", 0.005 },    { "op4_decay", 0.3 },
    { "op4_sustain", 0.5 },   { "op4_release", 0.1 },     { "pitch_depth", 12 },
    { "pitch_attack", 0.4 },  { "pitch_decay", 0.4 },     { "pitch_sustain", 0.5 },
    { "pitch_release", 0.2 }, { "lfo_wave", 1 },          { "lfo_rate", 2 },
    { "lfo_pitch", 2 },       { "dly_fdbk", 0.4 },        { "dly_mix", 0.3 },
    { "rev_mix", 0.3 },       { "macro_movement", 0.75 }, { "macro_space", 0.6 },
};

// Sci-Fi Sweep (125): the pitch rises an octave and falls back while a slow modulator opens the
// timbre, through a resonant low-pass.
const ParamOverride kSciFiSweep[] = {
    { "algorithm", 1 },     { "op1_level", 1 },        { "op1_attack", 0.05 },
    { "op1_decay", 1 },     { "op1_sustain", 0.9 },    { "op1_release", 1 },
    { "op2_level", 0.8 },   { "op2_attack", 1.2 },     { "op2_decay", 2 },
    { "op2_sustain", 0.4 }, { "op2_release", 1 },      { "op3_coarse", 2 },
    { "op3_level", 0.3 },   { "op3_attack", 0.5 },     { "op3_decay", 1 },
    { "op3_sustain", 0.5 }, { "op3_release", 1 },      { "op4_level", 0.2 },
    { "op4_attack", 0.5 },  { "op4_decay", 1 },        { "op4_sustain", 0.4 },
    { "op4_release", 1 },   { "pitch_depth", 12 },     { "pitch_attack", 0.8 },
    { "pitch_decay", 1.5 }, { "lfo_rate", 4 },         { "lfo_level", 0.4 },
    { "filter_type", 1 },   { "filter_cutoff", 5000 }, { "filter_reso", 5 },
    { "dly_time", 330 },    { "dly_fdbk", 0.6 },       { "dly_mix", 0.4 },
    { "rev_mix", 0.5 },     { "macro_movement", 0.7 }, { "macro_space", 0.7 },
};

// Ghost Choir (126): detuned triangle voices that slide up an octave into pitch, warbling on the
// wheel, in a huge room.
const ParamOverride kGhostChoir[] = {
    { "algorithm", 0 },     { "op1_wave", 1 },          { "op1_fine", -10 },
    { "op1_level", 1 },     { "op1_attack", 0.4 },      { "op1_decay", 1 },
    { "op1_sustain", 0.9 }, { "op1_release", 2 },       { "op2_wave", 1 },
    { "op2_fine", 10 },     { "op2_level", 1 },         { "op2_attack", 0.45 },
    { "op2_decay", 1 },     { "op2_sustain", 0.9 },     { "op2_release", 2 },
    { "op3_wave", 1 },      { "op3_coarse", 2 },        { "op3_level", 0.78 },
    { "op3_attack", 0.5 },  { "op3_decay", 1 },         { "op3_sustain", 0.85 },
    { "op3_release", 2 },   { "op4_coarse", 3 },        { "op4_level", 0.55 },
    { "op4_attack", 0.5 },  { "op4_decay", 1 },         { "op4_sustain", 0.8 },
    { "op4_release", 2 },   { "pitch_depth", -12 },     { "pitch_decay", 1.2 },
    { "lfo_pitch", 0.6 },   { "cho_mix", 0.6 },         { "rev_mix", 0.45 },
    { "rev_size", 0.95 },   { "macro_movement", 0.65 }, { "macro_space", 0.8 },
};

// Impact (127): a sub-octave thud that falls two octaves in 120 ms, struck by 1.41, under a crash
// at the note struck by 7.2.
const ParamOverride kImpact[] = {
    { "algorithm", 2 },        { "op1_coarse", 0.5 },     { "op1_level", 1 },
    { "op1_attack", 0.001 },   { "op1_decay", 2.5 },      { "op1_sustain", 0 },
    { "op1_release", 2 },      { "op2_coarse", 1.41 },    { "op2_level", 1 },
    { "op2_attack", 0.001 },   { "op2_decay", 0.3 },      { "op2_sustain", 0 },
    { "op2_release", 2 },      { "op3_level", 1 },        { "op3_attack", 0.001 },
    { "op3_decay", 3 },        { "op3_sustain", 0 },      { "op3_release", 2 },
    { "op4_coarse", 7.2 },     { "op4_level", 0.8 },      { "op4_attack", 0.001 },
    { "op4_decay", 0.15 },     { "op4_sustain", 0 },      { "op4_release", 2 },
    { "pitch_depth", 24 },     { "pitch_attack", 0.001 }, { "pitch_decay", 0.12 },
    { "dly_time", 500 },       { "dly_fdbk", 0.3 },       { "dly_mix", 0.1 },
    { "rev_mix", 0.05 },       { "rev_size", 0.95 },      { "master", 0.8 },
    { "macro_movement", 0.6 }, { "macro_space", 0.55 },   { "macro_brightness", 0.75 },
};

template <int N>
constexpr FactoryPreset entry (const char* name, const char* category,
                               const ParamOverride (&overrides)[N])
{
    return { name, category, overrides, N };
}
} // namespace

const std::array<FactoryPreset, kNumFactoryPresets> kFactoryPresets { {
    // Bank version 1: indexes 0-63.
    // Bass (0-9)
    entry ("Sub Boom", "Bass", kSubBoom),
    entry ("FM Punch", "Bass", kFMPunch),
    entry ("Acid Growl", "Bass", kAcidGrowl),
    entry ("Round Bass", "Bass", kRoundBass),
    entry ("Slap Bass", "Bass", kSlapBass),
    entry ("Dub Sub", "Bass", kDubSub),
    entry ("Metal Bass", "Bass", kMetalBass),
    entry ("Funk Bass", "Bass", kFunkBass),
    entry ("Deep House Bass", "Bass", kDeepHouseBass),
    entry ("Reese Bass", "Bass", kReeseBass),
    // Keys (10-19)
    entry ("DX Rhodes", "Keys", kDXRhodes),
    entry ("Wurlitzer", "Keys", kWurlitzer),
    entry ("Jazz Organ", "Keys", kJazzOrgan),
    entry ("Clavinet", "Keys", kClavinet),
    entry ("Mellow Keys", "Keys", kMellowKeys),
    entry ("Honky Tonk", "Keys", kHonkyTonk),
    entry ("Glass Keys", "Keys", kGlassKeys),
    entry ("Vintage EP", "Keys", kVintageEP),
    entry ("Music Box", "Keys", kMusicBox),
    entry ("Church Organ", "Keys", kChurchOrgan),
    // Pads (20-29)
    entry ("Warm Pad", "Pads", kWarmPad),
    entry ("Airy Strings", "Pads", kAiryStrings),
    entry ("Dark Drone", "Pads", kDarkDrone),
    entry ("Shimmer Pad", "Pads", kShimmerPad),
    entry ("Analog Brass Pad", "Pads", kAnalogBrassPad),
    entry ("Cloud Pad", "Pads", kCloudPad),
    entry ("Evolving Pad", "Pads", kEvolvingPad),
    entry ("Vocal Pad", "Pads", kVocalPad),
    entry ("Night Pad", "Pads", kNightPad),
    entry ("Sunrise Pad", "Pads", kSunrisePad),
    // Leads (30-39)
    entry ("Saw Lead", "Leads", kSawLead),
    entry ("FM Scream", "Leads", kFMScream),
    entry ("Smooth Lead", "Leads", kSmoothLead),
    entry ("Square Lead", "Leads", kSquareLead),
    entry ("Brass Lead", "Leads", kBrassLead),
    entry ("Whistle Lead", "Leads", kWhistleLead),
    entry ("Neon Lead", "Leads", kNeonLead),
    entry ("Violin Lead", "Leads", kViolinLead),
    entry ("Laser Lead", "Leads", kLaserLead),
    entry ("Power Lead", "Leads", kPowerLead),
    // Plucks (40-47)
    entry ("Pluck", "Plucks", kPluck),
    entry ("Karplus Pluck", "Plucks", kKarplusPluck),
    entry ("Marimba", "Plucks", kMarimba),
    entry ("Koto", "Plucks", kKoto),
    entry ("Bass Pluck", "Plucks", kBassPluck),
    entry ("Synth Pluck", "Plucks", kSynthPluck),
    entry ("Harp", "Plucks", kHarp),
    entry ("Nylon Pluck", "Plucks", kNylonPluck),
    // Bells (48-55)
    entry ("FM Bell", "Bells", kFMBell),
    entry ("Tubular Bell", "Bells", kTubularBell),
    entry ("Glass Bell", "Bells", kGlassBell),
    entry ("Music Box Bell", "Bells", kMusicBoxBell),
    entry ("Gong", "Bells", kGong),
    entry ("Chime", "Bells", kChime),
    entry ("Celesta", "Bells", kCelesta),
    entry ("Temple Bell", "Bells", kTempleBell),
    // FX (56-63)
    entry ("Space Whale", "FX", kSpaceWhale),
    entry ("Alien Transmission", "FX", kAlienTransmission),
    entry ("Riser", "FX", kRiser),
    entry ("Falling Star", "FX", kFallingStar),
    entry ("Wind Chimes", "FX", kWindChimes),
    entry ("Sub Drop", "FX", kSubDrop),
    entry ("Crystal", "FX", kCrystal),
    entry ("Nightmare", "FX", kNightmare),
    // Bank version 2: indexes 64-127, same category order.
    // Bass (64-73)
    entry ("Warehouse Sub", "Bass", kWarehouseSub),
    entry ("Rubber Bass", "Bass", kRubberBass),
    entry ("Grime Bass", "Bass", kGrimeBass),
    entry ("Donk Bass", "Bass", kDonkBass),
    entry ("Wobble Bass", "Bass", kWobbleBass),
    entry ("Mono Bass", "Bass", kMonoBass),
    entry ("Tape Bass", "Bass", kTapeBass),
    entry ("808 Glide", "Bass", k808Glide),
    entry ("Garage Bass", "Bass", kGarageBass),
    entry ("Cold Bass", "Bass", kColdBass),
    // Keys (74-83)
    entry ("Suitcase EP", "Keys", kSuitcaseEP),
    entry ("Dyno Piano", "Keys", kDynoPiano),
    entry ("Toy Piano", "Keys", kToyPiano),
    entry ("Gospel Organ", "Keys", kGospelOrgan),
    entry ("Soft Clav", "Keys", kSoftClav),
    entry ("Felt Keys", "Keys", kFeltKeys),
    entry ("Harpsi Keys", "Keys", kHarpsiKeys),
    entry ("Bell Piano", "Keys", kBellPiano),
    entry ("Analog Keys", "Keys", kAnalogKeys),
    entry ("Dusty Keys", "Keys", kDustyKeys),
    // Pads (84-93)
    entry ("Velvet Pad", "Pads", kVelvetPad),
    entry ("Ice Pad", "Pads", kIcePad),
    entry ("Choir Pad", "Pads", kChoirPad),
    entry ("Analog Wash", "Pads", kAnalogWash),
    entry ("Deep Space Pad", "Pads", kDeepSpacePad),
    entry ("Glass Choir", "Pads", kGlassChoir),
    entry ("Tape Strings", "Pads", kTapeStrings),
    entry ("Hollow Pad", "Pads", kHollowPad),
    entry ("Solar Pad", "Pads", kSolarPad),
    entry ("Midnight Pad", "Pads", kMidnightPad),
    // Leads (94-103)
    entry ("Sync Lead", "Leads", kSyncLead),
    entry ("Porta Lead", "Leads", kPortaLead),
    entry ("Acid Lead", "Leads", kAcidLead),
    entry ("Flute Lead", "Leads", kFluteLead),
    entry ("Growl Lead", "Leads", kGrowlLead),
    entry ("Chiptune Lead", "Leads", kChiptuneLead),
    entry ("Sax Lead", "Leads", kSaxLead),
    entry ("Trance Lead", "Leads", kTranceLead),
    entry ("Theremin", "Leads", kTheremin),
    entry ("Rave Stab Lead", "Leads", kRaveStabLead),
    // Plucks (104-111)
    entry ("Banjo Pluck", "Plucks", kBanjoPluck),
    entry ("Kalimba", "Plucks", kKalimba),
    entry ("Steel Drum", "Plucks", kSteelDrum),
    entry ("Muted Guitar", "Plucks", kMutedGuitar),
    entry ("Crystal Pluck", "Plucks", kCrystalPluck),
    entry ("Wood Pluck", "Plucks", kWoodPluck),
    entry ("Echo Pluck", "Plucks", kEchoPluck),
    entry ("Sitar Pluck", "Plucks", kSitarPluck),
    // Bells (112-119)
    entry ("Cathedral Bell", "Bells", kCathedralBell),
    entry ("Sleigh Bell", "Bells", kSleighBell),
    entry ("Iron Bell", "Bells", kIronBell),
    entry ("Fairy Bell", "Bells", kFairyBell),
    entry ("Deep Bell", "Bells", kDeepBell),
    entry ("Bright Chime", "Bells", kBrightChime),
    entry ("Tine Bell", "Bells", kTineBell),
    entry ("Ancient Bell", "Bells", kAncientBell),
    // FX (120-127)
    entry ("Laser Zap", "FX", kLaserZap),
    entry ("Reverse Swell", "FX", kReverseSwell),
    entry ("Robot Voice", "FX", kRobotVoice),
    entry ("Underwater", "FX", kUnderwater),
    entry ("Alarm", "FX", kAlarm),
    entry ("Sci-Fi Sweep", "FX", kSciFiSweep),
    entry ("Ghost Choir", "FX", kGhostChoir),
    entry ("Impact", "FX", kImpact),
} };
} // namespace presets
