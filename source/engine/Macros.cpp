/*
 * Shifts voice, filter and effect parameters by the macro values. Each macro counts as its
 * distance from 0.5, so a centred macro adds nothing and leaves only the clamps at work. The
 * functions share no state: the voice one edits its record in place, the others return new values.
 */
#include "engine/Macros.h"

#include <algorithm>
#include <cmath>

namespace macros
{

void applyVoiceMacros (fm::VoiceParams& params, const MacroValues& values) noexcept
{
    const float b = values.brightness - 0.5f;
    const float m = values.movement - 0.5f;
    const float d = values.body - 0.5f;

    // Carriers and modulators are told apart by the record's own algorithm; an index outside
    // the table counts every operator as a modulator.
    const bool knownAlgorithm = params.algorithm >= 0 && params.algorithm < fm::kNumAlgorithms;

    for (size_t k = 0; k < params.ops.size(); ++k)
    {
        auto& op = params.ops[k];
        const bool carrier = knownAlgorithm && fm::kAlgorithms[(size_t) params.algorithm][k] < 0;

        // Body moves carriers and brightness moves modulators: a carrier at 0.9 with body at 1
        // reaches 1.15 and is clamped to 1.
        op.level = std::clamp (op.level + (carrier ? 0.5f * d : 0.6f * b), 0.0f, 1.0f);
        op.sustain = std::clamp (op.sustain + 0.4f * d, 0.0f, 1.0f);
    }

    // The rate scales by octaves: movement 0 halves it and 1 doubles it, so 5 becomes 2.5 or 10.
    params.lfoRate = std::clamp (params.lfoRate * std::exp2 (2.0f * m), 0.01f, 20.0f);
    params.lfoPitch = std::clamp (params.lfoPitch + m, 0.0f, 2.0f);
    params.lfoLevel = std::clamp (params.lfoLevel + 0.6f * m, 0.0f, 1.0f);
}

float applyFilterMacros (float cutoffHz, const MacroValues& values) noexcept
{
    // Equal brightness and body cancel out; brightness 1 with body 0 gives 2^2, taking 1000 Hz to
    // 4000.
    const float cutoff =
        cutoffHz * std::exp2 (2.0f * (values.brightness - 0.5f) - 2.0f * (values.body - 0.5f));
    return std::clamp (cutoff, 20.0f, 20000.0f);
}

fx::FxParams applyEffectMacros (const fx::FxParams& plain, const MacroValues& values) noexcept
{
    const float s = values.space - 0.5f;
    const float m = values.movement - 0.5f;
    auto clamp01 = [] (float v) { return std::clamp (v, 0.0f, 1.0f); };

    fx::FxParams out = plain;
    out.revMix = clamp01 (plain.revMix + s);
    out.revSize = clamp01 (plain.revSize + 0.6f * s);
    out.dlyFeedback = std::clamp (plain.dlyFeedback + 0.4f * s, 0.0f, 0.95f);
    out.dlyMix = clamp01 (plain.dlyMix + s);
    out.choDepth = clamp01 (plain.choDepth + 0.6f * m);
    out.choMix = clamp01 (plain.choMix + 0.6f * m);
    return out;
}

} // namespace macros
