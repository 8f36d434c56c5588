#pragma once

#include "engine/VoiceParams.h"
#include "fx/FxParams.h"

namespace macros
{

// The four tone macros, each 0..1; 0.5 is neutral.
struct MacroValues
{
    float brightness = 0.5f;
    float movement = 0.5f;
    float body = 0.5f;
    float space = 0.5f;
};

// Bends the voice-side settings of `params` by the Brightness, Movement and Body macros:
// operator levels (modulators by Brightness, carriers by Body), sustain levels (Body) and the
// LFO rate and depths (Movement). Every result is clamped to its parameter's range, so at 0.5
// the record is unchanged. Space acts only on the effects and is not read here.
void applyVoiceMacros (fm::VoiceParams& params, const MacroValues& values) noexcept;

// The output filter's cutoff bent by Brightness (up to an octave up) and Body (down), limited to
// 20..20000 Hz. The mod wheel's octave is applied on top of this by the audio block.
float applyFilterMacros (float cutoffHz, const MacroValues& values) noexcept;

// The effect settings bent by Space (reverb mix and size, delay feedback and mix) and Movement
// (chorus depth and mix), from the plain effect parameter values. Every bent value is clamped to
// its parameter's range; the others pass through unchanged.
fx::FxParams applyEffectMacros (const fx::FxParams& plain, const MacroValues& values) noexcept;

} // namespace macros
