#include "macros/Macros.h"

#include "engine/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace macros
{
namespace
{
// A value clamped to the range of the parameter it stands for, so that at
// 0.5 every macro is the identity on any value the parameter can hold.
template <const char* const* Id>
float clampTo (float v) noexcept
{
    constexpr const auto& row = params::parameterRow (*Id);
    return std::clamp (v, row.start, row.end);
}

constexpr const char* kOpLevel = "op1_level";
constexpr const char* kOpSustain = "op1_sustain";
constexpr const char* kLfoRate = "lfo_rate";
constexpr const char* kLfoPitch = "lfo_pitch";
constexpr const char* kLfoLevel = "lfo_level";
constexpr const char* kCutoff = "filter_cutoff";
constexpr const char* kRevMix = "rev_mix";
constexpr const char* kRevSize = "rev_size";
constexpr const char* kDlyFeedback = "dly_fdbk";
constexpr const char* kDlyMix = "dly_mix";
constexpr const char* kChoDepth = "cho_depth";
constexpr const char* kChoMix = "cho_mix";
} // namespace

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

        op.level = clampTo<&kOpLevel> (op.level + (carrier ? 0.5f * d : 0.6f * b));
        op.sustain = clampTo<&kOpSustain> (op.sustain + 0.4f * d);
    }

    params.lfoRate = clampTo<&kLfoRate> (params.lfoRate * std::exp2 (2.0f * m));
    params.lfoPitch = clampTo<&kLfoPitch> (params.lfoPitch + m);
    params.lfoLevel = clampTo<&kLfoLevel> (params.lfoLevel + 0.6f * m);
}

float applyFilterMacros (float cutoffHz, const MacroValues& values) noexcept
{
    const float cutoff =
        cutoffHz * std::exp2 (2.0f * (values.brightness - 0.5f) - 2.0f * (values.body - 0.5f));
    return clampTo<&kCutoff> (cutoff);
}

fx::FxParams applyEffectMacros (const fx::FxParams& plain, const MacroValues& values) noexcept
{
    const float s = values.space - 0.5f;
    const float m = values.movement - 0.5f;

    fx::FxParams out = plain;
    out.revMix = clampTo<&kRevMix> (plain.revMix + s);
    out.revSize = clampTo<&kRevSize> (plain.revSize + 0.6f * s);
    out.dlyFeedback = clampTo<&kDlyFeedback> (plain.dlyFeedback + 0.4f * s);
    out.dlyMix = clampTo<&kDlyMix> (plain.dlyMix + s);
    out.choDepth = clampTo<&kChoDepth> (plain.choDepth + 0.6f * m);
    out.choMix = clampTo<&kChoMix> (plain.choMix + 0.6f * m);
    return out;
}

} // namespace macros
