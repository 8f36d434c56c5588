#pragma once

// Starting an fm::Voice the way the synthesiser does (envelope settings loaded, the wheel
// and bend targets set, prepared, then a note on), and the plainest patch to measure one
// with: a single sine.

#include "engine/Voice.h"

namespace voice_start
{
struct Start
{
    double rate = 44100.0;
    int note = 69;
    float velocity = 1.0f;
    float wheel = 0.0f;
    float bend = 0.0f;
};

inline fm::Voice startVoice (const fm::VoiceParams& params, const Start& start = {})
{
    fm::Voice v;
    v.params = params;
    v.loadEnvelopeSettings();
    v.modDepthTarget = start.wheel;
    v.bendTargetSemis = start.bend;
    v.prepare (start.rate);
    v.noteOn (start.note, start.velocity);
    return v;
}

// One sine carrier (operator 1) at full level; the other three are carriers at level 0.
inline fm::VoiceParams singleSine()
{
    fm::VoiceParams p;
    p.algorithm = 0;

    for (auto& op : p.ops)
    {
        op.level = 0.0f;
        op.attack = 0.001f;
        op.sustain = 1.0f;
    }

    p.ops[0].level = 1.0f;
    return p;
}
} // namespace voice_start
