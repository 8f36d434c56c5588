/*
 * Checks how the macros bend a voice's parameter record, by comparing the whole record with an
 * expected one after each call. A sample record away from the defaults is copied, the macros are
 * applied to one copy, and the comparison covers the fields that should move as well as those that
 * should not. The neutral test expects no change under many algorithms, while a table of cases
 * pins down each weight and limit. The algorithm matters because it decides which operators are
 * carriers, whose levels follow body, and which are modulators, whose levels follow brightness.
 */
#include "macros/Macros.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Every field of the record, so that a test sees any field the macros should not touch.
void expectSameParams (const fm::VoiceParams& actual, const fm::VoiceParams& expected,
                       const std::string& what)
{
    for (size_t k = 0; k < 4; ++k)
    {
        // Fields the macros shift by arithmetic get an absolute tolerance, since a sum such as
        // 0.8f - 0.25f need not equal 0.55f to the last bit. The others should come through as
        // they were and are held to a tighter comparison.
        const auto& a = actual.ops[k];
        const auto& e = expected.ops[k];
        const std::string op = what + ", operator " + std::to_string (k + 1);
        EXPECT_EQ (a.wave, e.wave) << op;
        EXPECT_FLOAT_EQ (a.coarse, e.coarse) << op;
        EXPECT_FLOAT_EQ (a.fine, e.fine) << op;
        EXPECT_NEAR (a.level, e.level, 1.0e-6f) << op << " level";
        EXPECT_FLOAT_EQ (a.attack, e.attack) << op;
        EXPECT_FLOAT_EQ (a.decay, e.decay) << op;
        EXPECT_NEAR (a.sustain, e.sustain, 1.0e-6f) << op << " sustain";
        EXPECT_FLOAT_EQ (a.release, e.release) << op;
    }

    EXPECT_FLOAT_EQ (actual.pitchAttack, expected.pitchAttack) << what;
    EXPECT_FLOAT_EQ (actual.pitchDecay, expected.pitchDecay) << what;
    EXPECT_FLOAT_EQ (actual.pitchSustain, expected.pitchSustain) << what;
    EXPECT_FLOAT_EQ (actual.pitchRelease, expected.pitchRelease) << what;
    EXPECT_FLOAT_EQ (actual.pitchDepth, expected.pitchDepth) << what;
    // The rate is scaled rather than shifted and can reach 20, so its tolerance is wider than that
    // of the depths.
    EXPECT_NEAR (actual.lfoRate, expected.lfoRate, 1.0e-5f) << what << " lfoRate";
    EXPECT_NEAR (actual.lfoPitch, expected.lfoPitch, 1.0e-6f) << what << " lfoPitch";
    EXPECT_NEAR (actual.lfoLevel, expected.lfoLevel, 1.0e-6f) << what << " lfoLevel";
    EXPECT_EQ (actual.lfoWave, expected.lfoWave) << what;
    EXPECT_EQ (actual.algorithm, expected.algorithm) << what;
}

// A record away from the defaults, with the per-operator level defaults of the instrument.
fm::VoiceParams sampleParams (int algorithm)
{
    // Decay, sustain, the LFO rate and some pitch envelope times keep their declared defaults. The
    // expected sustains below rest on that default: 0.9 at body 1 and 0.5 at body 0 are 0.2 either
    // side of 0.7.
    fm::VoiceParams p;
    p.algorithm = algorithm;
    const float levels[] = { 0.8f, 0.7f, 0.6f, 0.6f };

    for (size_t k = 0; k < 4; ++k)
    {
        // Values that differ between operators reveal a change made to the wrong one.
        p.ops[k].level = levels[k];
        p.ops[k].wave = (int) k;
        p.ops[k].coarse = 1.0f + (float) k;
        p.ops[k].fine = -3.0f * (float) k;
        p.ops[k].attack = 0.02f * (float) (k + 1);
        p.ops[k].release = 0.4f;
    }

    p.pitchDepth = 3.0f;
    p.pitchSustain = 0.2f;
    p.lfoWave = 1;
    p.lfoPitch = 0.4f;
    p.lfoLevel = 0.3f;
    return p;
}

// The table below fills this record by position, in the order brightness, movement, body, space.
TEST (Macros, DeclaredDefaultsAreNeutral)
{
    const macros::MacroValues m;
    EXPECT_EQ (m.brightness, 0.5f);
    EXPECT_EQ (m.movement, 0.5f);
    EXPECT_EQ (m.body, 0.5f);
    EXPECT_EQ (m.space, 0.5f);
}

TEST (Macros, NeutralPositionLeavesEveryFieldAsItWas)
{
    // The values -1 and 12 name no known routing; the cases below treat all their operators as
    // modulators. Neutral macros must leave such a record alone too.
    for (const int algorithm : { -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 })
    {
        // Space is turned to both ends here because it has no part in the voice, so it must not
        // disturb the neutral result.
        for (const float space : { 0.5f, 0.0f, 1.0f })
        {
            const auto original = sampleParams (algorithm);
            auto p = original;
            macros::applyVoiceMacros (p, { 0.5f, 0.5f, 0.5f, space });
            expectSameParams (p, original, "algorithm " + std::to_string (algorithm));
        }
    }
}

struct MacroCase
{
    // Shown with each failed comparison, which is how a broken row is found.
    const char* name;
    std::function<void (fm::VoiceParams&)> setup; // the record before the macros
    macros::MacroValues values;
    std::function<void (fm::VoiceParams&)> expect; // turns the record into the expected one
};

TEST (Macros, EachMappingAndClamp)
{
    const MacroCase cases[] = {
        { "all carriers: brightness moves no level",
          [] (fm::VoiceParams& p) { p.algorithm = 0; },
          { 1.0f, 0.5f, 0.5f, 0.5f },
          [] (fm::VoiceParams&) {} },
        { "all carriers: body 1 raises all four levels",
          [] (fm::VoiceParams& p) { p.algorithm = 0; },
          { 0.5f, 0.5f, 1.0f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // Body moves a carrier by 0.5 * (body - 0.5), which is 0.25 at full turn.
              p.ops[0].level = 1.0f; // 0.8 + 0.25, clamped
              p.ops[1].level = 0.95f;
              p.ops[2].level = 0.85f;
              p.ops[3].level = 0.85f;
              for (auto& op : p.ops)
                  op.sustain = 0.9f;
          } },
        { "all carriers: body 0 lowers all four levels",
          [] (fm::VoiceParams& p) { p.algorithm = 0; },
          { 0.5f, 0.5f, 0.0f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // The same weight downwards: 0.8 - 0.25 gives 0.55.
              p.ops[0].level = 0.55f;
              p.ops[1].level = 0.45f;
              p.ops[2].level = 0.35f;
              p.ops[3].level = 0.35f;
              for (auto& op : p.ops)
                  op.sustain = 0.5f;
          } },
        { "4 > 3 > 2 > 1: brightness 1 lifts the modulators only",
          [] (fm::VoiceParams& p) { p.algorithm = 1; },
          { 1.0f, 0.5f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // Brightness moves a modulator by 0.6 * (brightness - 0.5), here 0.3. Operator 1 is
              // the carrier and keeps its 0.8, so it is not listed.
              p.ops[1].level = 1.0f; // 0.7 + 0.3
              p.ops[2].level = 0.9f;
              p.ops[3].level = 0.9f;
          } },
        { "4 > 3 > 2 > 1: modulator level clamps at 1",
          [] (fm::VoiceParams& p)
          {
              p.algorithm = 1;
              p.ops[3].level = 0.95f;
          },
          { 1.0f, 0.5f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              p.ops[1].level = 1.0f;
              p.ops[2].level = 0.9f;
              // 0.95 + 0.3 would be 1.25.
              p.ops[3].level = 1.0f;
          } },
        { "3 > 1, 4 > 2: brightness 0 lowers operators 3 and 4, clamped at 0",
          [] (fm::VoiceParams& p)
          {
              p.algorithm = 9;
              p.ops[3].level = 0.1f;
          },
          { 0.0f, 0.5f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // 0.6 - 0.3 leaves 0.3, while operator 4 would land at 0.1 - 0.3 and stops at 0.
              // Operators 1 and 2 are the carriers and stay put.
              p.ops[2].level = 0.3f;
              p.ops[3].level = 0.0f;
          } },
        { "4 > 3 > 2 > 1: body 1 lifts the carrier only",
          [] (fm::VoiceParams& p) { p.algorithm = 1; },
          { 0.5f, 0.5f, 1.0f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // Only the level depends on the operator's role; the sustain of all four rises by
              // 0.2, modulators included.
              p.ops[0].level = 1.0f;
              for (auto& op : p.ops)
                  op.sustain = 0.9f;
          } },
        { "body 1 holds a sustain of 0.9 at 1",
          [] (fm::VoiceParams& p) { p.ops[2].sustain = 0.9f; },
          { 0.5f, 0.5f, 1.0f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              for (auto& op : p.ops)
                  op.sustain = 0.9f;
              // Set after the loop, which would otherwise overwrite it: 0.9 + 0.2 is held at 1.
              p.ops[2].sustain = 1.0f;
              for (auto& op : p.ops)
                  op.level = std::min (op.level + 0.25f, 1.0f);
          } },
        { "body 0 holds a sustain of 0.1 at 0",
          [] (fm::VoiceParams& p) { p.ops[1].sustain = 0.1f; },
          { 0.5f, 0.5f, 0.0f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              for (auto& op : p.ops)
              {
                  op.sustain = 0.5f;
                  // No lower limit is needed here, as the smallest level is 0.6 and ends at 0.35.
                  op.level -= 0.25f;
              }
              // 0.1 - 0.2 is held at 0, again written after the common value.
              p.ops[1].sustain = 0.0f;
          } },
        { "unknown algorithm: brightness moves every level, body none",
          [] (fm::VoiceParams& p) { p.algorithm = 12; },
          { 1.0f, 0.5f, 1.0f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              p.ops[0].level = 1.0f;
              p.ops[1].level = 1.0f;
              // 0.6 + 0.3 from brightness alone. Had body counted as well, 1.15 would have been
              // held at 1, so 0.9 shows that body left the level alone.
              p.ops[2].level = 0.9f;
              p.ops[3].level = 0.9f;
              for (auto& op : p.ops)
                  op.sustain = 0.9f;
          } },
        { "negative algorithm: all operators count as modulators",
          [] (fm::VoiceParams& p) { p.algorithm = -1; },
          { 0.0f, 0.5f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // 0.8 - 0.3: even operator 1, a carrier in the other cases, follows brightness here.
              p.ops[0].level = 0.5f;
              p.ops[1].level = 0.4f;
              p.ops[2].level = 0.3f;
              p.ops[3].level = 0.3f;
          } },
        { "movement 1 doubles the LFO rate and adds depth",
          [] (fm::VoiceParams& p) { p.lfoRate = 5.0f; },
          { 0.5f, 1.0f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // The rate is multiplied by 2 at full turn, while the depths are shifted: pitch 0.4
              // + 0.5 and level 0.3 + 0.3.
              p.lfoRate = 10.0f;
              p.lfoPitch = 0.9f;
              p.lfoLevel = 0.6f;
          } },
        { "movement 0 halves the LFO rate and clamps the level depth at 0",
          [] (fm::VoiceParams& p)
          {
              p.lfoRate = 5.0f;
              p.lfoLevel = 0.1f;
          },
          { 0.5f, 0.0f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              p.lfoRate = 2.5f;
              // 0.4 - 0.5 would be negative, and so would the level depth at 0.1 - 0.3.
              p.lfoPitch = 0.0f;
              p.lfoLevel = 0.0f;
          } },
        { "movement 1 holds 15 Hz at 20 Hz and the depths at their maxima",
          [] (fm::VoiceParams& p)
          {
              p.lfoRate = 15.0f;
              p.lfoPitch = 1.8f;
              p.lfoLevel = 0.9f;
          },
          { 0.5f, 1.0f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // Unlimited, these would be 30 Hz, 2.3 and 1.2; the pitch depth may go up to 2, the
              // level depth only to 1.
              p.lfoRate = 20.0f;
              p.lfoPitch = 2.0f;
              p.lfoLevel = 1.0f;
          } },
        { "movement 0 holds 0.015 Hz at 0.01 Hz",
          [] (fm::VoiceParams& p) { p.lfoRate = 0.015f; },
          { 0.5f, 0.0f, 0.5f, 0.5f },
          [] (fm::VoiceParams& p)
          {
              // Half of 0.015 is 0.0075, below the slowest rate.
              p.lfoRate = 0.01f;
              p.lfoPitch = 0.0f;
              p.lfoLevel = 0.0f;
          } },
        { "space changes nothing in the voice",
          [] (fm::VoiceParams& p) { p.algorithm = 3; },
          { 0.5f, 0.5f, 0.5f, 1.0f },
          [] (fm::VoiceParams&) {} },
    };

    for (const auto& c : cases)
    {
        auto p = sampleParams (0);
        c.setup (p);
        // Copied after the setup and before the macros, so expect has to state only what the
        // macros change, and any other difference fails.
        auto expected = p;
        c.expect (expected);

        macros::applyVoiceMacros (p, c.values);
        expectSameParams (p, expected, c.name);
    }
}

} // namespace
