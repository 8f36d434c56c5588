/*
 * Runs the player's touch over operator levels and checks the results in two ways. The first test
 * walks a table of cases, building a new voice record and touch for each, and compares the four
 * levels within a small tolerance. The second uses a default touch over a grid of velocities and
 * pressures and demands that the whole record stays byte-identical. Both rely on the call changing
 * the record in place.
 */
#include "engine/PlayerTouch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

// Velocity sensitivity scales each operator's level by (1 - s + s x velocity); pressure raises
// the modulators (as Brightness chooses them) by 0.3 x amount x pressure first.
TEST (PlayerTouch, LevelsFollowVelocityAndPressure)
{
    struct Case
    {
        const char* what;
        int algorithm;
        std::array<float, 4> sensitivity;
        float pressureAmount;
        float velocity;
        float pressure;
        // Levels stop at 1: with pressure and amount both 1, operator 1 as a modulator would reach
        // 0.8 + 0.3 = 1.1, and 1.0 is expected.
        std::array<float, 4> expected; // from levels 0.8, 0.6, 0.5, 0.4
    };

    // Worked values: amount 0.5 at pressure 0.5 gives 0.6 + 0.3 x 0.5 x 0.5 = 0.675. In the last
    // case (0.6 + 0.3) x 0.5 = 0.45, whereas velocity first would give 0.6.
    const Case cases[] = {
        { "full sensitivity halves at half velocity",
          0,
          { 1, 1, 1, 1 },
          0,
          0.5f,
          0,
          { 0.4f, 0.3f, 0.25f, 0.2f } },
        { "half sensitivity at velocity 0 keeps half",
          0,
          { 0.5f, 0, 0, 0 },
          0,
          0,
          0,
          { 0.4f, 0.6f, 0.5f, 0.4f } },
        { "full velocity keeps every level",
          1,
          { 1, 0.3f, 0.7f, 1 },
          0,
          1,
          0,
          { 0.8f, 0.6f, 0.5f, 0.4f } },
        { "pressure raises only the modulators of 4 > 3 > 2 > 1",
          1,
          { 0, 0, 0, 0 },
          1,
          1,
          1,
          { 0.8f, 0.9f, 0.8f, 0.7f } },
        { "pressure scales with its amount and the pressure",
          2,
          { 0, 0, 0, 0 },
          0.5f,
          1,
          0.5f,
          { 0.8f, 0.675f, 0.5f, 0.475f } },
        { "all carriers: pressure changes nothing",
          0,
          { 0, 0, 0, 0 },
          1,
          1,
          1,
          { 0.8f, 0.6f, 0.5f, 0.4f } },
        { "an algorithm outside the table counts every operator as a modulator",
          12,
          { 0, 0, 0, 0 },
          1,
          1,
          1,
          { 1.0f, 0.9f, 0.8f, 0.7f } },
        { "pressure first, then velocity",
          1,
          { 0, 1, 0, 0 },
          1,
          0.5f,
          1,
          { 0.8f, 0.45f, 0.8f, 0.7f } },
    };

    for (const auto& c : cases)
    {
        fm::VoiceParams p;
        p.algorithm = c.algorithm;
        const float levels[] = { 0.8f, 0.6f, 0.5f, 0.4f };

        for (size_t k = 0; k < 4; ++k)
            p.ops[k].level = levels[k];

        fm::PlayerTouch touch;
        touch.velocitySensitivity = c.sensitivity;
        touch.pressureBrightness = c.pressureAmount;
        fm::applyPlayerTouch (p, touch, c.velocity, c.pressure);

        // The tolerance absorbs float rounding; k + 1 reports operators counted from 1.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR (p.ops[k].level, c.expected[k], 1e-6f) << c.what << ", op " << k + 1;
    }
}

TEST (PlayerTouch, NoSensitivityAndNoAmountLeaveTheRecordBitForBit)
{
    // Velocity 0 matters here: with sensitivity 0 the factor is still 1, so the note keeps its
    // levels.
    for (const float velocity : { 0.0f, 0.37f, 1.0f })
    {
        for (const float pressure : { 0.0f, 0.5f, 1.0f })
        {
            fm::VoiceParams p;
            p.algorithm = 5;
            const float levels[] = { 0.81f, 0.0f, 1.0f, 0.333f };

            for (size_t k = 0; k < 4; ++k)
                p.ops[k].level = levels[k];

            const fm::VoiceParams before = p;
            fm::applyPlayerTouch (p, fm::PlayerTouch {}, velocity, pressure);

            // Comparing bytes covers the fields besides the levels too, and allows no rounding.
            EXPECT_EQ (std::memcmp (&before, &p, sizeof p), 0)
                << "velocity " << velocity << ", pressure " << pressure;
        }
    }
}
