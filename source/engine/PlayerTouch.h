#pragma once

#include "engine/VoiceParams.h"

#include <array>

namespace fm
{

// How a note's velocity and the player's pressure reshape the operator levels.
struct PlayerTouch
{
    // Per operator, 0..1: the operator's level is scaled by (1 - s + s × velocity), so a
    // modulator with sensitivity brightens with a harder touch and a carrier gets louder. This
    // is on top of the voice's own output scaling by velocity.
    std::array<float, kNumOperators> velocitySensitivity {};

    // 0..1: at full pressure every modulator's level rises as by the Brightness macro turned
    // fully up (+0.3) times this amount.
    float pressureBrightness = 0.0f;
};

// Rewrites the operator levels of `params` (after the tone macros) for a note of `velocity`
// (0..1) under `pressure` (0..1). With zero sensitivities and amount the record is unchanged,
// bit for bit.
void applyPlayerTouch (VoiceParams& params, const PlayerTouch& touch, float velocity,
                       float pressure) noexcept;

} // namespace fm
