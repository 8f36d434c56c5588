#include "engine/PlayerTouch.h"

#include <algorithm>

namespace fm
{

void applyPlayerTouch (VoiceParams& params, const PlayerTouch& touch, float velocity,
                       float pressure) noexcept
{
    const float v = std::clamp (velocity, 0.0f, 1.0f);
    const float brighten = 0.3f * std::clamp (touch.pressureBrightness, 0.0f, 1.0f) *
                           std::clamp (pressure, 0.0f, 1.0f);
    // Modulators are told apart as the Brightness macro tells them: by the record's algorithm,
    // every operator counting as one when the index lies outside the table.
    const bool knownAlgorithm = params.algorithm >= 0 && params.algorithm < kNumAlgorithms;

    for (size_t k = 0; k < kNumOperators; ++k)
    {
        float& level = params.ops[k].level;

        const bool carrier = knownAlgorithm && kAlgorithms[(size_t) params.algorithm][k] < 0;

        if (brighten > 0.0f && !carrier)
            level = std::clamp (level + brighten, 0.0f, 1.0f);

        const float s = std::clamp (touch.velocitySensitivity[k], 0.0f, 1.0f);

        if (s > 0.0f)
            level *= 1.0f - s + s * v;
    }
}

} // namespace fm
