/*
 * Holds the parameter list a host must see as literal data and compares the live processor with
 * it, so a change to the code's own table cannot slip through by changing both sides at once. The
 * first test checks identity, range, default and choices by position. The second checks how skewed
 * and stepped ranges turn input into values. The third walks the parameter groups and matches them
 * against the flat list, which ties the grouping to the same order.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// One expected parameter. For a choice the range counts indices: filter_type runs from 0 to 2 in
// steps of 1 for its three names, and the default is an index too, so the 1 of glide_mode means
// "Only legato".
struct Golden
{
    const char* id;
    const char* name;
    const char* label; // the unit a host shows beside the value
    // The default is written as declared, before snapping to the interval; the test snaps it
    // itself.
    float start, end, interval, skew, def;
    const char* choices; // '|' separated for choice parameters, nullptr for floats
};

// What a host must see, written out independently of the code's own table.
const Golden kGolden[] = {
    { "algorithm", "Algorithm", "", 0, 9, 1, 1, 0,
      "1: All carriers|2: 4 > 3 > 2 > 1|3: 4 > 3, 2 > 1|4: 4 > 3 > 1, 2|5: 4 > 2 > 1, 3|"
      "6: 4 > 3, 3 > 1, 2 > 1|7: 4, 3, 2 > 1|8: 4 > 3 > 2, 1|9: 4, 3 > 2 > 1|10: 3 > 1, 4 > 2" },
#define VELMORA_OP(N, LEVEL)                                                                       \
    { "op" #N "_wave", "Op " #N " Waveform", "", 0, 3, 1, 1, 0, "Sine|Triangle|Square|Saw" },      \
        { "op" #N "_coarse", "Op " #N " Ratio Coarse", "", 0.25f, 16, 0.01f, 0.5f, 1, nullptr },   \
        { "op" #N "_fine", "Op " #N " Ratio Fine", "cents", -100, 100, 0.1f, 1, 0, nullptr },      \
        { "op" #N "_level", "Op " #N " Level", "%", 0, 1, 0.01f, 1, LEVEL, nullptr },              \
        { "op" #N "_attack", "Op " #N " Attack", "s", 0.001f, 5, 0.001f, 0.3f, 0.01f, nullptr },   \
        { "op" #N "_decay", "Op " #N " Decay", "s", 0.001f, 5, 0.001f, 0.3f, 0.15f, nullptr },     \
        { "op" #N "_sustain", "Op " #N " Sustain", "%", 0, 1, 0.01f, 1, 0.7f, nullptr },           \
    {                                                                                              \
        "op" #N "_release", "Op " #N " Release", "s", 0.001f, 10, 0.001f, 0.3f, 0.3f, nullptr      \
    }
    VELMORA_OP (1, 0.8f),
    VELMORA_OP (2, 0.7f),
    VELMORA_OP (3, 0.6f),
    VELMORA_OP (4, 0.6f),
#undef VELMORA_OP
    { "pitch_attack", "Pitch Env Attack", "s", 0.001f, 5, 0.001f, 0.3f, 0.01f, nullptr },
    { "pitch_decay", "Pitch Env Decay", "s", 0.001f, 5, 0.001f, 0.3f, 0.15f, nullptr },
    { "pitch_sustain", "Pitch Env Sustain", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "pitch_release", "Pitch Env Release", "s", 0.001f, 10, 0.001f, 0.3f, 0.3f, nullptr },
    { "pitch_depth", "Pitch Env Depth", "st", -24, 24, 0.1f, 1, 0, nullptr },
    { "lfo_wave", "LFO Waveform", "", 0, 1, 1, 1, 0, "Sine|Triangle" },
    { "lfo_rate", "LFO Rate", "Hz", 0.01f, 20, 0.01f, 0.3f, 5, nullptr },
    { "lfo_pitch", "LFO Pitch Depth", "st", 0, 2, 0.01f, 1, 0, nullptr },
    { "lfo_level", "LFO Level Depth", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "filter_type", "Filter Type", "", 0, 2, 1, 1, 0, "Off|Lowpass|Highpass" },
    { "filter_cutoff", "Filter Cutoff", "Hz", 20, 20000, 1, 0.3f, 18000, nullptr },
    { "filter_reso", "Filter Resonance", "", 0.5f, 10, 0.01f, 1, 0.707f, nullptr },
    { "rev_mix", "Reverb Mix", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "rev_size", "Reverb Size", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    { "rev_damp", "Reverb Damping", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    { "dly_time", "Delay Time", "ms", 1, 1000, 1, 0.3f, 250, nullptr },
    { "dly_fdbk", "Delay Feedback", "%", 0, 0.95f, 0.01f, 1, 0.35f, nullptr },
    { "dly_mix", "Delay Mix", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "cho_rate", "Chorus Rate", "Hz", 0.05f, 10, 0.01f, 0.3f, 0.8f, nullptr },
    { "cho_depth", "Chorus Depth", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    { "cho_mix", "Chorus Mix", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "master", "Master Volume", "dB", 0, 1, 0.01f, 1, 0.8f, nullptr },
    { "bend_range", "Pitch Bend Range", "st", 0, 12, 0.1f, 1, 2, nullptr },
    { "macro_brightness", "Brightness", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    { "macro_movement", "Movement", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    { "macro_body", "Body", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    { "macro_space", "Space", "%", 0, 1, 0.01f, 1, 0.5f, nullptr },
    // Added later, after the first 60, so that hosts find the old ones where they were.
    { "op1_velocity", "Op 1 Velocity", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "op2_velocity", "Op 2 Velocity", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "op3_velocity", "Op 3 Velocity", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "op4_velocity", "Op 4 Velocity", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "lfo_amount", "LFO Amount", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "pressure_vibrato", "Pressure Vibrato", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "pressure_brightness", "Pressure Brightness", "%", 0, 1, 0.01f, 1, 0, nullptr },
    { "voice_mode", "Voice Mode", "", 0, 2, 1, 1, 0, "Poly|Mono|Legato" },
    { "glide_time", "Glide Time", "s", 0, 2, 0.001f, 0.5f, 0, nullptr },
    { "glide_mode", "Glide Mode", "", 0, 1, 1, 1, 1, "Always|Only legato" },
};
} // namespace

// Order matters as much as content here, because rows and parameters are paired by index. A row
// inserted in the middle makes each later pair fail as well.
TEST (ParameterLayout, HostSeesTheGoldenListInOrder)
{
    ProcessorHarness h;
    const auto& parameters = h.processor->getParameters();

    // Both counts are settled before the loop, so neither list is indexed past its end. A new
    // parameter needs a row above and the number 70 raised here, in the next line and in the loop.
    ASSERT_EQ (parameters.size(), 70);
    ASSERT_EQ ((int) std::size (kGolden), 70);

    for (int i = 0; i < 70; ++i)
    {
        const auto& g = kGolden[i];
        // Adds the id to each failure message in this pass, since most of the checks below carry
        // no text of their own.
        SCOPED_TRACE (g.id);
        // The id and the range belong to the ranged type, not to the base class the list is made
        // of, hence the cast.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->paramID, g.id);
        EXPECT_EQ (p->getName (100), g.name);
        // Expected to be 0 for the later rows too, not only for the first 60.
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getLabel(), g.label);

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, g.start);
        EXPECT_FLOAT_EQ (range.end, g.end);
        EXPECT_FLOAT_EQ (range.interval, g.interval);
        EXPECT_FLOAT_EQ (range.skew, g.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The framework snaps a default to the parameter's interval (0.707 -> 0.71).
        const float snappedDefault = range.snapToLegalValue (g.def);
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), snappedDefault, 1e-6f);
        EXPECT_NEAR (h.get (g.id), snappedDefault, 1e-6f)
            << "a fresh instance starts at the default";

        if (g.choices != nullptr)
        {
            auto* c = dynamic_cast<juce::AudioParameterChoice*> (p);
            ASSERT_NE (c, nullptr);
            // Comparing the joined text checks number, order and spelling of the choices at once.
            // It relies on no choice name containing the separator itself.
            EXPECT_EQ (c->choices.joinIntoString ("|"), g.choices);
        }
        else
        {
            // A row without choices must be a float parameter; a bool or integer parameter with
            // the same range would fail here.
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
        }
    }
}

TEST (ParameterLayout, SkewAndSnapping)
{
    ProcessorHarness h;

    // A skew of 0.3 gives the low end of the range most of the travel.
    auto* attack = h.processor->getApvts().getParameter ("op1_attack");
    // The range maps a position x to start + (end - start) * x^(1 / skew). Halfway, 0.5^(1 / 0.3)
    // is about 0.099, so the value is 0.001 + 4.999 * 0.099, or roughly 0.497 s: half the travel
    // covers a tenth of the range. The tolerance is slightly more than one 0.001 step, which
    // leaves room for snapping.
    EXPECT_NEAR (attack->convertFrom0to1 (0.5f), 0.001 + (5.0 - 0.001) * std::pow (0.5, 1.0 / 0.3),
                 0.0011);
    // The same point against a plain number, so the check does not rest on the formula alone.
    EXPECT_NEAR (attack->convertFrom0to1 (0.5f), 0.497f, 0.001f);

    // The cutoff pair straddles a half step to show rounding to the nearest value and not
    // truncation. The last row lies below the delay's minimum of 1 and must come out as that
    // minimum.
    const struct
    {
        const char* id;
        float in, expected;
    } snaps[] = {
        { "filter_cutoff", 1234.4f, 1234.0f },
        { "filter_cutoff", 1234.6f, 1235.0f },
        { "dly_time", 333.3f, 333.0f },
        { "dly_time", 0.2f, 1.0f },
    };

    for (const auto& s : snaps)
    {
        h.set (s.id, s.in);
        EXPECT_FLOAT_EQ (h.get (s.id), s.expected) << s.id << " " << s.in;
    }
}

// Hosts show the parameters in groups, as the editor arranges them; listed one
// after the other the groups hold every parameter once, in the host's order.
TEST (ParameterLayout, GroupsFollowTheEditorsSections)
{
    // The ids are the first and last members, both inclusive. What lies between them is not named
    // here; the comparison with the flat list covers it.
    struct Group
    {
        const char* name;
        const char* firstId;
        const char* lastId;
    };

    // In host order, since the groups are compared by index. Algorithm holds a single parameter,
    // so its first and last id are the same.
    const Group expected[] = {
        { "Algorithm", "algorithm", "algorithm" },
        { "Operator 1", "op1_wave", "op1_release" },
        { "Operator 2", "op2_wave", "op2_release" },
        { "Operator 3", "op3_wave", "op3_release" },
        { "Operator 4", "op4_wave", "op4_release" },
        { "Pitch Envelope", "pitch_attack", "pitch_depth" },
        { "LFO", "lfo_wave", "lfo_level" },
        { "Filter", "filter_type", "filter_reso" },
        { "Reverb", "rev_mix", "rev_damp" },
        { "Delay", "dly_time", "dly_mix" },
        { "Chorus", "cho_rate", "cho_mix" },
        { "Master", "master", "bend_range" },
        { "Macros", "macro_brightness", "macro_space" },
        { "Velocity", "op1_velocity", "op4_velocity" },
        { "LFO Amount and Pressure", "lfo_amount", "pressure_brightness" },
        { "Voice", "voice_mode", "glide_mode" },
    };

    ProcessorHarness h;
    const auto& tree = h.processor->getParameterTree();
    const auto& flat = h.processor->getParameters();
    // False asks for the direct children only; nested groups are ruled out one by one in the loop.
    const auto nodes = tree.getSubgroups (false);
    // Also keeps the loop from indexing past the expected array.
    ASSERT_EQ (nodes.size(), (int) std::size (expected));
    EXPECT_TRUE (tree.getParameters (false).isEmpty()) << "every parameter is in a group";

    // Runs on across the groups and is not reset: Algorithm uses position 0, Operator 1 the eight
    // positions 1 to 8, and Operator 2 starts at 9.
    int position = 0;

    for (int g = 0; g < nodes.size(); ++g)
    {
        const auto& e = expected[g];
        const auto* group = nodes[g];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (group->getName(), e.name);
        // With no group nested inside, the non-recursive member list below is complete.
        EXPECT_TRUE (group->getSubgroups (false).isEmpty());

        const auto members = group->getParameters (false);
        // The first and last members are dereferenced next, which an empty group would not
        // survive.
        ASSERT_FALSE (members.isEmpty());
        EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (members.getFirst())->paramID,
                   e.firstId);
        EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (members.getLast())->paramID,
                   e.lastId);

        // Compares pointers, so it must be the same parameter object in both lists and not just
        // one with an equal id. A repeated or skipped parameter shifts the count and fails from
        // there on.
        for (auto* member : members)
            EXPECT_EQ (member, flat[position++]) << "the groups keep the host's order";
    }

    // Catches parameters missing at the end of the last group, which the pairwise comparison would
    // not reach.
    EXPECT_EQ (position, flat.size());
}
