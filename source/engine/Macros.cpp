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

        op.level = std::clamp (op.level + (carrier ? 0.5f * d : 0.6f * b), 0.0f, 1.0f);
        op.sustain = std::clamp (op.sustain + 0.4f * d, 0.0f, 1.0f);
    }

    params.lfoRate = std::clamp (params.lfoRate * std::exp2 (2.0f * m), 0.01f, 20.0f);
    params.lfoPitch = std::clamp (params.lfoPitch + m, 0.0f, 2.0f);
    params.lfoLevel = std::clamp (params.lfoLevel + 0.6f * m, 0.0f, 1.0f);
}

} // namespace macros
