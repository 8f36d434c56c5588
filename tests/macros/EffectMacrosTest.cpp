// What Space and Movement do to the effects, and Brightness and Body to the
// filter, judged by the settings that come out.
#include "macros/Macros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Mid-range settings, so that a quarter turn of a macro shows its weight without meeting a limit.
// The one exception is the delay mix: 0.2 minus 0.25 is held at 0 when space is 0.25.
fx::FxParams middling()
{
    fx::FxParams p;
    p.revMix = 0.3f;
    p.revSize = 0.4f;
    p.revDamp = 0.25f;
    p.dlyTimeMs = 333.0f;
    p.dlyFeedback = 0.3f;
    p.dlyMix = 0.2f;
    p.choRateHz = 1.5f;
    p.choDepth = 0.45f;
    p.choMix = 0.35f;
    return p;
}

// Brightness and body keep their defaults, so a change in the result can come only from the two
// macros given here.
macros::MacroValues with (float movement, float space)
{
    macros::MacroValues v;
    v.movement = movement;
    v.space = space;
    return v;
}
} // namespace

// Compared with EXPECT_EQ rather than a tolerance: at the neutral position not even a rounding
// error may creep into a setting.
TEST (EffectMacros, NeutralMacrosPassEverySettingThrough)
{
    const auto in = middling();
    // The empty braces stand for the declared defaults, which have to be 0.5 for each macro for
    // this to be the neutral case.
    const auto out = macros::applyEffectMacros (in, {});
    EXPECT_EQ (out.revMix, in.revMix);
    EXPECT_EQ (out.revSize, in.revSize);
    EXPECT_EQ (out.revDamp, in.revDamp);
    EXPECT_EQ (out.dlyTimeMs, in.dlyTimeMs);
    EXPECT_EQ (out.dlyFeedback, in.dlyFeedback);
    EXPECT_EQ (out.dlyMix, in.dlyMix);
    EXPECT_EQ (out.choRateHz, in.choRateHz);
    EXPECT_EQ (out.choDepth, in.choDepth);
    EXPECT_EQ (out.choMix, in.choMix);
}

TEST (EffectMacros, SpaceAndMovementMoveTheirSettingsByTheirWeights)
{
    // Each row: movement, space, then the expected reverb mix, reverb size,
    // delay feedback, delay mix, chorus depth and chorus mix.
    struct Row
    {
        float movement, space;
        float revMix, revSize, dlyFeedback, dlyMix, choDepth, choMix;
    };
    // A setting moves by weight times (macro - 0.5). Space 0.75 lifts the reverb mix by 1.0 * 0.25
    // to 0.55, the size by 0.6 * 0.25 to 0.55 and the feedback by 0.4 * 0.25 to 0.4; movement 0.75
    // adds 0.6 * 0.25 to both chorus settings. In the last row the reverb mix would be 0.3 - 0.5,
    // so it stops at 0.
    const Row rows[] = {
        { 0.5f, 0.75f, 0.55f, 0.55f, 0.4f, 0.45f, 0.45f, 0.35f },
        { 0.5f, 0.25f, 0.05f, 0.25f, 0.2f, 0.0f, 0.45f, 0.35f },
        { 0.75f, 0.5f, 0.3f, 0.4f, 0.3f, 0.2f, 0.6f, 0.5f },
        { 0.25f, 0.5f, 0.3f, 0.4f, 0.3f, 0.2f, 0.3f, 0.2f },
        { 1.0f, 1.0f, 0.8f, 0.7f, 0.5f, 0.7f, 0.75f, 0.65f },
        { 0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.0f, 0.15f, 0.05f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << "movement " << r.movement << ", space " << r.space);
        const auto in = middling();
        const auto out = macros::applyEffectMacros (in, with (r.movement, r.space));
        EXPECT_NEAR (out.revMix, r.revMix, 1e-6f);
        EXPECT_NEAR (out.revSize, r.revSize, 1e-6f);
        EXPECT_NEAR (out.dlyFeedback, r.dlyFeedback, 1e-6f);
        EXPECT_NEAR (out.dlyMix, r.dlyMix, 1e-6f);
        EXPECT_NEAR (out.choDepth, r.choDepth, 1e-6f);
        EXPECT_NEAR (out.choMix, r.choMix, 1e-6f);
        // Neither macro touches these.
        EXPECT_EQ (out.revDamp, in.revDamp);
        EXPECT_EQ (out.dlyTimeMs, in.dlyTimeMs);
        EXPECT_EQ (out.choRateHz, in.choRateHz);
    }
}

TEST (EffectMacros, BentSettingsStayInTheirRanges)
{
    fx::FxParams high;
    high.revMix = high.revSize = high.dlyMix = high.choDepth = high.choMix = 1.0f;
    // The feedback has a lower ceiling than the other settings: 0.95 plus 0.2 must come back as
    // 0.95, not 1.
    high.dlyFeedback = 0.95f;
    const auto up = macros::applyEffectMacros (high, with (1.0f, 1.0f));
    EXPECT_EQ (up.revMix, 1.0f);
    EXPECT_EQ (up.revSize, 1.0f);
    EXPECT_EQ (up.dlyFeedback, 0.95f);
    EXPECT_EQ (up.dlyMix, 1.0f);
    EXPECT_EQ (up.choDepth, 1.0f);
    EXPECT_EQ (up.choMix, 1.0f);

    // The same check at the bottom, where each setting already stands at 0 and both macros pull
    // downwards.
    fx::FxParams low;
    low.revMix = low.revSize = low.dlyMix = low.choDepth = low.choMix = low.dlyFeedback = 0.0f;
    const auto down = macros::applyEffectMacros (low, with (0.0f, 0.0f));
    EXPECT_EQ (down.revMix, 0.0f);
    EXPECT_EQ (down.revSize, 0.0f);
    EXPECT_EQ (down.dlyFeedback, 0.0f);
    EXPECT_EQ (down.dlyMix, 0.0f);
    EXPECT_EQ (down.choDepth, 0.0f);
    EXPECT_EQ (down.choMix, 0.0f);
}

// Each macro shifts the cutoff by 2 * (value - 0.5) octaves, brightness upwards and body
// downwards, so equal turns cancel out.
TEST (FilterMacros, BrightnessOpensAndBodyClosesByUpToAnOctave)
{
    auto cutoff = [] (float hz, float brightness, float body)
    {
        macros::MacroValues v;
        v.brightness = brightness;
        v.body = body;
        return macros::applyFilterMacros (hz, v);
    };

    EXPECT_EQ (cutoff (1000.0f, 0.5f, 0.5f), 1000.0f);
    EXPECT_NEAR (cutoff (1000.0f, 1.0f, 0.5f), 2000.0f, 0.01f);
    EXPECT_NEAR (cutoff (1000.0f, 0.0f, 0.5f), 500.0f, 0.01f);
    EXPECT_NEAR (cutoff (1000.0f, 0.5f, 1.0f), 500.0f, 0.01f);
    EXPECT_NEAR (cutoff (1000.0f, 0.5f, 0.0f), 2000.0f, 0.01f);
    EXPECT_NEAR (cutoff (1000.0f, 1.0f, 1.0f), 1000.0f, 0.01f);
    // Half of the upward travel is half an octave, a factor of the square root of 2.
    EXPECT_NEAR (cutoff (1000.0f, 0.75f, 0.5f), 1000.0f * std::sqrt (2.0f), 0.01f);

    // Limited to the audible range.
    EXPECT_EQ (cutoff (15000.0f, 1.0f, 0.0f), 20000.0f);
    // Two octaves down from 30 Hz would be 7.5 Hz, so the lower limit takes over; above, 15000 Hz
    // would have become 60000 Hz.
    EXPECT_EQ (cutoff (30.0f, 0.0f, 1.0f), 20.0f);
}
