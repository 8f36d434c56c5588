#pragma once

#include "engine/FastMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace fm
{

// 2π as a single-precision constant; every phase-to-angle conversion uses this value.
constexpr float kTwoPi = 6.2831855f;

constexpr int kNumOperators = 4;
constexpr int kNumAlgorithms = 10;

// The ten operator routings. Row a is algorithm a; entry k belongs to operator k + 1 and holds
// the 0-based index of the operator it modulates, or -1 when operator k + 1 is a carrier.
inline constexpr std::array<std::array<std::int32_t, kNumOperators>, kNumAlgorithms> kAlgorithms { {
    { -1, -1, -1, -1 }, // 1: All carriers
    { -1, 0, 1, 2 },    // 2: 4 > 3 > 2 > 1
    { -1, 0, -1, 2 },   // 3: 4 > 3, 2 > 1
    { -1, -1, 0, 2 },   // 4: 4 > 3 > 1, 2
    { -1, 0, -1, 1 },   // 5: 4 > 2 > 1, 3
    { -1, 0, 0, 2 },    // 6: 4 > 3, 3 > 1, 2 > 1
    { -1, 0, 0, 0 },    // 7: 4, 3, 2 > 1
    { -1, -1, 1, 2 },   // 8: 4 > 3 > 2, 1
    { -1, 0, 1, 1 },    // 9: 4, 3 > 2 > 1
    { -1, -1, 0, 1 },   // 10: 3 > 1, 4 > 2
} };

// The voice evaluates operator 4 first and operator 1 last, and a block renderer computes an
// operator's whole block before the operators it feeds. Both rely on every modulator having
// a higher index than its target.
constexpr bool modulatorsFollowTheirTargets()
{
    for (const auto& row : kAlgorithms)
        for (int k = 0; k < kNumOperators; ++k)
            if (row[(size_t) k] >= k || row[(size_t) k] < -1)
                return false;

    return true;
}

static_assert (modulatorsFollowTheirTargets(),
               "a modulator must have a higher index than its target");

// Routing row for an algorithm index; indices outside 0..9 fold to the nearest row.
inline const std::array<std::int32_t, kNumOperators>& routingRow (int algorithm) noexcept
{
    return kAlgorithms[(size_t) std::clamp (algorithm, 0, kNumAlgorithms - 1)];
}

// Waveform codes shared by the operators and the LFO; any other code plays a sine.
enum Waveform : int
{
    kSine = 0,
    kTriangle = 1,
    kSquare = 2,
    kSaw = 3
};

// Value of waveform `code` at phase fraction `phase` in [0, 1).
inline float shapeWave (int code, float phase) noexcept
{
    if (code == kSaw)
        return 2.0f * phase - 1.0f;

    const float s = math::sine (kTwoPi * phase);

    if (code == kTriangle)
        return math::arcsine (std::clamp (s, -1.0f, 1.0f)) * 0.63661975f;

    if (code == kSquare)
        return math::hyperbolicTangent (2.5f * s);

    return s;
}

// shapeWave over a run of phases, with the waveform chosen once for the run. Each value is
// exactly shapeWave (code, phases[i]); the calls are independent, so the processor overlaps them.
void shapeWaveBlock (int code, const float* phases, float* values, int numSamples) noexcept;

} // namespace fm
