// The factory bank: the table's layout, the contents of every override list and
// the character each category asks for. How every preset sounds on its
// category's phrase is held in tests/render/FactoryBankSoundTest.cpp.

#include "presets/FactoryPresets.h"

#include "engine/Algorithms.h"
#include "support/ProcessorHarness.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using presets::FactoryPreset;
using presets::kFactoryPresets;
using presets::kNumFactoryPresets;

// One row of the expected table below. The row's position is the preset's index, so inserting or
// reordering rows shifts what every later index is compared with.
struct ExpectedEntry
{
    const char* name;
    const char* category;
};

// An expected parameter setting, in the parameter's own units rather than normalised. The id is a
// std::string so that comparing it with a bank entry's paramId compares the text.
struct Override
{
    std::string id;
    float value;
};

// A complete expected list for the preset at this index. The order of the overrides matters,
// because they are compared position by position.
struct GivenList
{
    int index;
    std::vector<Override> overrides;
};

// Names and categories by index, as the bank defines them.
const ExpectedEntry kExpectedEntries[] = {
    { "Sub Boom", "Bass" },
    { "FM Punch", "Bass" },
    { "Acid Growl", "Bass" },
    { "Round Bass", "Bass" },
    { "Slap Bass", "Bass" },
    { "Dub Sub", "Bass" },
    { "Metal Bass", "Bass" },
    { "Funk Bass", "Bass" },
    { "Deep House Bass", "Bass" },
    { "Reese Bass", "Bass" },
    { "DX Rhodes", "Keys" },
    { "Wurlitzer", "Keys" },
    { "Jazz Organ", "Keys" },
    { "Clavinet", "Keys" },
    { "Mellow Keys", "Keys" },
    { "Honky Tonk", "Keys" },
    { "Glass Keys", "Keys" },
    { "Vintage EP", "Keys" },
    { "Music Box", "Keys" },
    { "Church Organ", "Keys" },
    { "Warm Pad", "Pads" },
    { "Airy Strings", "Pads" },
    { "Dark Drone", "Pads" },
    { "Shimmer Pad", "Pads" },
    { "Analog Brass Pad", "Pads" },
    { "Cloud Pad", "Pads" },
    { "Evolving Pad", "Pads" },
    { "Vocal Pad", "Pads" },
    { "Night Pad", "Pads" },
    { "Sunrise Pad", "Pads" },
    { "Saw Lead", "Leads" },
    { "FM Scream", "Leads" },
    { "Smooth Lead", "Leads" },
    { "Square Lead", "Leads" },
    { "Brass Lead", "Leads" },
    { "Whistle Lead", "Leads" },
    { "Neon Lead", "Leads" },
    { "Violin Lead", "Leads" },
    { "Laser Lead", "Leads" },
    { "Power Lead", "Leads" },
    { "Pluck", "Plucks" },
    { "Karplus Pluck", "Plucks" },
    { "Marimba", "Plucks" },
    { "Koto", "Plucks" },
    { "Bass Pluck", "Plucks" },
    { "Synth Pluck", "Plucks" },
    { "Harp", "Plucks" },
    { "Nylon Pluck", "Plucks" },
    { "FM Bell", "Bells" },
    { "Tubular Bell", "Bells" },
    { "Glass Bell", "Bells" },
    { "Music Box Bell", "Bells" },
    { "Gong", "Bells" },
    { "Chime", "Bells" },
    { "Celesta", "Bells" },
    { "Temple Bell", "Bells" },
    { "Space Whale", "FX" },
    { "Alien Transmission", "FX" },
    { "Riser", "FX" },
    { "Falling Star", "FX" },
    { "Wind Chimes", "FX" },
    { "Sub Drop", "FX" },
    { "Crystal", "FX" },
    { "Nightmare", "FX" },
    { "Warehouse Sub", "Bass" },
    { "Rubber Bass", "Bass" },
    { "Grime Bass", "Bass" },
    { "Donk Bass", "Bass" },
    { "Wobble Bass", "Bass" },
    { "Mono Bass", "Bass" },
    { "Tape Bass", "Bass" },
    { "808 Glide", "Bass" },
    { "Garage Bass", "Bass" },
    { "Cold Bass", "Bass" },
    { "Suitcase EP", "Keys" },
    { "Dyno Piano", "Keys" },
    { "Toy Piano", "Keys" },
    { "Gospel Organ", "Keys" },
    { "Soft Clav", "Keys" },
    { "Felt Keys", "Keys" },
    { "Harpsi Keys", "Keys" },
    { "Bell Piano", "Keys" },
    { "Analog Keys", "Keys" },
    { "Dusty Keys", "Keys" },
    { "Velvet Pad", "Pads" },
    { "Ice Pad", "Pads" },
    { "Choir Pad", "Pads" },
    { "Analog Wash", "Pads" },
    { "Deep Space Pad", "Pads" },
    { "Glass Choir", "Pads" },
    { "Tape Strings", "Pads" },
    { "Hollow Pad", "Pads" },
    { "Solar Pad", "Pads" },
    { "Midnight Pad", "Pads" },
    { "Sync Lead", "Leads" },
    { "Porta Lead", "Leads" },
    { "Acid Lead", "Leads" },
    { "Flute Lead", "Leads" },
    { "Growl Lead", "Leads" },
    { "Chiptune Lead", "Leads" },
    { "Sax Lead", "Leads" },
    { "Trance Lead", "Leads" },
    { "Theremin", "Leads" },
    { "Rave Stab Lead", "Leads" },
    { "Banjo Pluck", "Plucks" },
    { "Kalimba", "Plucks" },
    { "Steel Drum", "Plucks" },
    { "Muted Guitar", "Plucks" },
    { "Crystal Pluck", "Plucks" },
    { "Wood Pluck", "Plucks" },
    { "Echo Pluck", "Plucks" },
    { "Sitar Pluck", "Plucks" },
    { "Cathedral Bell", "Bells" },
    { "Sleigh Bell", "Bells" },
    { "Iron Bell", "Bells" },
    { "Fairy Bell", "Bells" },
    { "Deep Bell", "Bells" },
    { "Bright Chime", "Bells" },
    { "Tine Bell", "Bells" },
    { "Ancient Bell", "Bells" },
    { "Laser Zap", "FX" },
    { "Reverse Swell", "FX" },
    { "Robot Voice", "FX" },
    { "Underwater", "FX" },
    { "Alarm", "FX" },
    { "Sci-Fi Sweep", "FX" },
    { "Ghost Choir", "FX" },
    { "Impact", "FX" },
};

// The seven override lists that are fixed by the product's design, in table order.
const GivenList kGivenLists[] = {
    { 0, { { "algorithm", 2 },       { "op1_coarse", 0.5 },   { "op1_level", 0.95 },
           { "op1_attack", 0.005 },  { "op1_decay", 0.35 },   { "op1_sustain", 0.9 },
           { "op1_release", 0.25 },  { "op2_level", 0.45 },   { "op2_decay", 0.3 },
           { "op2_sustain", 0.8 },   { "op2_release", 0.25 }, { "op3_coarse", 0.5 },
           { "op3_level", 0.75 },    { "op3_attack", 0.005 }, { "op3_decay", 0.35 },
           { "op3_sustain", 0.9 },   { "op3_release", 0.25 }, { "op4_level", 0.3 },
           { "op4_decay", 0.3 },     { "op4_sustain", 0.8 },  { "filter_type", 1 },
           { "filter_cutoff", 420 }, { "filter_reso", 1.5 },  { "macro_body", 0.85 },
           { "master", 0.85 } } },
    { 10, { { "algorithm", 1 },      { "op1_level", 0.8 },    { "op1_attack", 0.005 },
            { "op1_decay", 1.1 },    { "op1_sustain", 0.45 }, { "op1_release", 0.6 },
            { "op2_level", 0.85 },   { "op2_attack", 0.005 }, { "op2_decay", 0.25 },
            { "op2_sustain", 0.35 }, { "op2_release", 0.6 },  { "op3_coarse", 1.41 },
            { "op3_level", 0.5 },    { "op3_attack", 0.005 }, { "op3_decay", 0.35 },
            { "op3_sustain", 0.35 }, { "op3_release", 0.6 },  { "op4_coarse", 2 },
            { "op4_level", 0.3 },    { "op4_attack", 0.005 }, { "op4_decay", 0.3 },
            { "op4_sustain", 0.3 },  { "op4_release", 0.6 },  { "cho_mix", 0.35 },
            { "cho_rate", 0.7 },     { "rev_mix", 0.25 },     { "macro_space", 0.65 } } },
    { 20, { { "algorithm", 0 },     { "op1_level", 0.8 },       { "op1_attack", 0.9 },
            { "op1_decay", 0.5 },   { "op1_sustain", 0.85 },    { "op1_release", 1.8 },
            { "op2_level", 0.7 },   { "op2_fine", 8 },          { "op2_attack", 1 },
            { "op2_decay", 0.5 },   { "op2_sustain", 0.85 },    { "op2_release", 1.8 },
            { "op3_level", 0.7 },   { "op3_fine", -8 },         { "op3_attack", 1.1 },
            { "op3_decay", 0.5 },   { "op3_sustain", 0.85 },    { "op3_release", 1.8 },
            { "op4_coarse", 2.76 }, { "op4_level", 0.4 },       { "op4_attack", 0.9 },
            { "op4_decay", 0.5 },   { "op4_sustain", 0.8 },     { "op4_release", 1.8 },
            { "filter_type", 1 },   { "filter_cutoff", 2200 },  { "cho_mix", 0.5 },
            { "rev_mix", 0.5 },     { "macro_movement", 0.65 }, { "macro_space", 0.7 } } },
    { 30, { { "algorithm", 0 },        { "op1_wave", 3 },          { "op1_level", 0.9 },
            { "op1_attack", 0.01 },    { "op1_decay", 0.2 },       { "op1_sustain", 0.85 },
            { "op1_release", 0.35 },   { "op2_wave", 3 },          { "op2_level", 0.8 },
            { "op2_fine", 8 },         { "op2_attack", 0.01 },     { "op2_decay", 0.2 },
            { "op2_sustain", 0.85 },   { "op2_release", 0.35 },    { "op3_wave", 3 },
            { "op3_level", 0.7 },      { "op3_fine", -8 },         { "op3_attack", 0.01 },
            { "op3_decay", 0.2 },      { "op3_sustain", 0.85 },    { "op3_release", 0.35 },
            { "op4_level", 0.4 },      { "op4_attack", 0.01 },     { "op4_decay", 0.2 },
            { "op4_sustain", 0.85 },   { "op4_release", 0.35 },    { "filter_type", 1 },
            { "filter_cutoff", 3200 }, { "filter_reso", 2.5 },     { "dly_mix", 0.3 },
            { "rev_mix", 0.25 },       { "macro_brightness", 0.7 } } },
    { 40, { { "algorithm", 1 },      { "op1_level", 0.9 },        { "op1_attack", 0.002 },
            { "op1_decay", 0.3 },    { "op1_sustain", 0 },        { "op1_release", 0.12 },
            { "op2_coarse", 2.76 },  { "op2_level", 0.85 },       { "op2_attack", 0.002 },
            { "op2_decay", 0.15 },   { "op2_sustain", 0 },        { "op2_release", 0.12 },
            { "op3_level", 0.5 },    { "op3_attack", 0.002 },     { "op3_decay", 0.22 },
            { "op3_sustain", 0 },    { "op3_release", 0.12 },     { "op4_level", 0.4 },
            { "op4_attack", 0.002 }, { "op4_decay", 0.18 },       { "op4_sustain", 0 },
            { "op4_release", 0.12 }, { "filter_type", 1 },        { "filter_cutoff", 3200 },
            { "dly_mix", 0.25 },     { "macro_brightness", 0.65 } } },
    { 48, { { "algorithm", 1 },    { "op1_level", 0.85 },   { "op1_attack", 0.002 },
            { "op1_decay", 1.2 },  { "op1_sustain", 0 },    { "op1_release", 1.8 },
            { "op2_coarse", 3.5 }, { "op2_level", 0.85 },   { "op2_attack", 0.002 },
            { "op2_decay", 0.8 },  { "op2_sustain", 0 },    { "op2_release", 1.8 },
            { "op3_level", 0.5 },  { "op3_attack", 0.002 }, { "op3_decay", 1 },
            { "op3_sustain", 0 },  { "op3_release", 1.8 },  { "op4_coarse", 7.2 },
            { "op4_level", 0.35 }, { "op4_attack", 0.002 }, { "op4_decay", 0.5 },
            { "op4_sustain", 0 },  { "op4_release", 1.8 },  { "rev_mix", 0.4 } } },
    { 56, { { "algorithm", 1 },     { "op1_level", 0.8 },   { "op1_attack", 0.6 },
            { "op1_decay", 1 },     { "op1_sustain", 0.6 }, { "op1_release", 1.8 },
            { "op2_level", 0.85 },  { "op2_attack", 0.6 },  { "op2_decay", 1 },
            { "op2_sustain", 0.6 }, { "op2_release", 1.8 }, { "op3_coarse", 2.76 },
            { "op3_level", 0.55 },  { "op3_attack", 0.6 },  { "op3_decay", 1 },
            { "op3_sustain", 0.6 }, { "op3_release", 1.8 }, { "op4_level", 0.4 },
            { "op4_attack", 0.6 },  { "op4_decay", 1 },     { "op4_sustain", 0.6 },
            { "op4_release", 1.8 }, { "pitch_depth", 12 },  { "pitch_attack", 0.3 },
            { "pitch_decay", 1 },   { "pitch_sustain", 0 }, { "pitch_release", 0.5 },
            { "rev_mix", 0.7 },     { "rev_size", 0.9 },    { "dly_mix", 0.5 },
            { "dly_time", 500 },    { "dly_fdbk", 0.5 },    { "macro_space", 0.9 } } },
};

// The IDs every list sets: the algorithm and the core of each operator's voice.
const char* const kCoreIds[] = { "algorithm",   "op1_level",   "op1_attack", "op1_decay",
                                 "op1_sustain", "op1_release", "op2_level",  "op2_decay",
                                 "op2_sustain", "op3_level",   "op3_decay",  "op4_level",
                                 "op4_decay" };

// The rest of operators 2-4's envelopes, which nearly every list sets too.
const char* const kEnvelopeIds[] = { "op2_attack",  "op2_release", "op3_attack",  "op3_sustain",
                                     "op3_release", "op4_attack",  "op4_sustain", "op4_release" };

// Parameters no factory sound touches: operator 4's wave and fine tune, the
// reverb damping, and the bend range, which belongs to the player.
const char* const kNeverSetIds[] = { "op4_wave", "op4_fine", "rev_damp", "bend_range" };

// Indexes into the bank: Sub Boom, Warehouse Sub, 808 Glide and Impact. The set is checked in both
// directions, so it has to change together with any preset that gains or loses a master entry.
const std::set<int> kPresetsListingMaster = { 0, 64, 71, 127 };

// Operators are counted from 0 in this code and from 1 in parameter IDs: opId (0, "level") gives
// op1_level.
std::string opId (int op, const char* suffix)
{
    return "op" + std::to_string (op + 1) + "_" + suffix;
}

// Accepts anything within 0.01 of a whole number: 2.0 passes, 1.41 and 3.5 do not. A fraction such
// as 0.5 fails as well, so callers that want 1/n to count test the reciprocal too.
bool isIntegerRatio (float r)
{
    return std::abs (r - std::round (r)) < 0.01f;
}

// One preset's sound as the engine sees it: the listed value of a parameter,
// or the parameter's default when the preset does not list it.
class PresetView
{
public:
    // Both arguments are kept by reference, so the preset and the parameter tree must outlive the
    // view. In these tests the preset sits in the bank's table and the tree belongs to the suite's
    // shared processor.
    PresetView (const FactoryPreset& p, juce::AudioProcessorValueTreeState& tree)
        : preset (p)
        , apvts (tree)
    {
    }

    // Tells whether the preset names the parameter itself, which value() cannot show: a listed
    // value may equal the default, and an unlisted one still reads as a number.
    bool lists (const std::string& id) const
    {
        for (const auto& o : presets::getOverrides (preset))
            if (id == o.paramId)
                return true;
        return false;
    }

    // Searches the preset's list first and takes the first match, which is unambiguous because
    // another test rules out duplicates. Nothing is loaded into the processor; the tree supplies
    // defaults only.
    float value (const std::string& id) const
    {
        for (const auto& o : presets::getOverrides (preset))
            if (id == o.paramId)
                return o.value;

        // getDefaultValue is normalised to 0..1, so it is converted back to the parameter's own
        // units to be comparable with listed values. An ID the tree does not know reads as 0, so a
        // new rule needs its IDs spelled exactly.
        auto* p = apvts.getParameter (id);
        return p != nullptr ? p->convertFrom0to1 (p->getDefaultValue()) : 0.0f;
    }

    float value (int op, const char* suffix) const { return value (opId (op, suffix)); }

    // Gives the operator that this one modulates, or a negative number when it modulates none. The
    // row is chosen by the preset's algorithm, a choice held as a float and therefore cast to an
    // index.
    int target (int op) const { return fm::routingRow ((int) value ("algorithm"))[(size_t) op]; }

    // The split between carriers and modulators follows from the routing alone, so changing a
    // preset's algorithm can change which operators a category rule looks at.
    bool isCarrier (int op) const { return target (op) < 0; }

    // Frequency of an operator relative to the note.
    float ratio (int op) const
    {
        // Coarse is a factor and fine is in cents, 1200 to the octave. With coarse 1 and fine 8
        // the ratio is 2^(8/1200), about 1.0046.
        return value (op, "coarse") * std::pow (2.0f, value (op, "fine") / 1200.0f);
    }

    // Asks the predicate about carriers only and stops at the first that fails. The predicate
    // receives the zero-based operator index.
    bool everyCarrier (const std::function<bool (int)>& holds) const
    {
        for (int op = 0; op < fm::kNumOperators; ++op)
            if (isCarrier (op) && !holds (op))
                return false;
        return true;
    }

    // The counterpart for operators that feed another one. An algorithm without modulators passes
    // whatever the predicate says, since there is nothing to fail it.
    bool everyModulator (const std::function<bool (int)>& holds) const
    {
        for (int op = 0; op < fm::kNumOperators; ++op)
            if (!isCarrier (op) && !holds (op))
                return false;
        return true;
    }

    // Looks at carriers and modulators alike. The Plucks and Bells rules use it negated, with a
    // predicate that describes a violation, to demand something of all operators.
    bool anyOperator (const std::function<bool (int)>& holds) const
    {
        for (int op = 0; op < fm::kNumOperators; ++op)
            if (holds (op))
                return true;
        return false;
    }

    // Public so that tests can put the preset's name into their messages and read its category.
    const FactoryPreset& preset;

private:
    juce::AudioProcessorValueTreeState& apvts;
};

// One processor serves the whole suite. The tests take only parameter ranges, steps and defaults
// from it and never change a value, so they do not depend on the order they run in.
class FactoryBank : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { harness = std::make_unique<ProcessorHarness>(); }
    // Destroys the processor while the test program is still running, rather than leaving it to
    // the destruction of static objects at exit.
    static void TearDownTestSuite() { harness.reset(); }

    static juce::AudioProcessorValueTreeState& tree() { return harness->processor->getApvts(); }
    // Builds a light view for one table index. The index is not checked, so callers stay within 0
    // to kNumFactoryPresets - 1.
    static PresetView view (int index) { return { kFactoryPresets[(size_t) index], tree() }; }

    static std::unique_ptr<ProcessorHarness> harness;
};

// The static member needs this definition outside the class. It stays null until SetUpTestSuite
// runs, so tree() and view() may be called only from within a test.
std::unique_ptr<ProcessorHarness> FactoryBank::harness;

//==============================================================================
// Layout and list contents

TEST_F (FactoryBank, NamesAndCategoriesSitAtTheirIndexes)
{
    // These are assertions, not expectations, because the loop indexes both tables: with a missing
    // row it would read past the end of one of them.
    ASSERT_EQ (kFactoryPresets.size(), std::size (kExpectedEntries));
    ASSERT_EQ (kNumFactoryPresets, 128);

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        EXPECT_STREQ (kFactoryPresets[(size_t) i].name, kExpectedEntries[i].name) << "index " << i;
        EXPECT_STREQ (kFactoryPresets[(size_t) i].category, kExpectedEntries[i].category)
            << "index " << i;
    }
}

TEST_F (FactoryBank, EveryListHoldsTwentyTwoToThirtySixDistinctKnownParameters)
{
    for (const auto& p : kFactoryPresets)
    {
        SCOPED_TRACE (p.name);
        // The core and envelope IDs above come to 21, so a list that sets all of them needs at
        // least one entry more. The fixed lists fit in the range too; the one for index 0 has 25
        // entries.
        EXPECT_GE (p.numOverrides, 22);
        EXPECT_LE (p.numOverrides, 36);

        std::set<std::string> seen;
        for (const auto& o : presets::getOverrides (p))
        {
            // insert reports false for an ID already in the set. A repeated ID matters here
            // because PresetView would see only the first of its two values.
            EXPECT_TRUE (seen.insert (o.paramId).second) << o.paramId << " listed twice";
            EXPECT_NE (tree().getParameter (o.paramId), nullptr)
                << o.paramId << " is not a parameter";
        }
    }
}

TEST_F (FactoryBank, EveryValueLiesWithinItsParameterRangeOnItsStep)
{
    for (const auto& p : kFactoryPresets)
    {
        for (const auto& o : presets::getOverrides (p))
        {
            auto* param = tree().getParameter (o.paramId);
            // Stops the whole test on an unknown ID, since the next line dereferences the pointer.
            ASSERT_NE (param, nullptr) << p.name << ": " << o.paramId;
            const auto& range = param->getNormalisableRange();
            SCOPED_TRACE (juce::String (p.name) + ": " + o.paramId + " = " +
                          juce::String (o.value));

            // Listed values are in the same units as the range, so they are compared without
            // conversion. The step check that follows scales its tolerance with the value, but not
            // below 1: a cutoff of 2200 may move by 0.22, an attack of 0.005 by 0.0001.
            EXPECT_GE (o.value, range.start);
            EXPECT_LE (o.value, range.end);
            // Recall snaps to the parameter's step; a value on the step is recalled as written.
            EXPECT_NEAR (range.snapToLegalValue (o.value), o.value,
                         1.0e-4f * std::max (1.0f, std::abs (o.value)));
        }
    }
}

TEST_F (FactoryBank, EveryListSetsTheCoreOfTheVoice)
{
    // Counts the presets that list all of kEnvelopeIds. Unlike the core IDs, these may be missing
    // from up to eight presets; Sub Boom is one, as its list has no op2_attack, op4_attack or
    // op4_release.
    int withWholeEnvelopes = 0;

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto v = view (i);
        // An expectation rather than an assertion, so one run names all the missing IDs of all
        // presets.
        for (const char* id : kCoreIds)
            EXPECT_TRUE (v.lists (id)) << v.preset.name << " does not set " << id;

        bool whole = true;
        for (const char* id : kEnvelopeIds)
            whole = whole && v.lists (id);
        withWholeEnvelopes += whole ? 1 : 0;
    }

    // Nearly all also set the remaining attack, sustain and release of operators 2-4.
    EXPECT_GE (withWholeEnvelopes, 120);
}

TEST_F (FactoryBank, PlayerAndFixedParametersStayOutOfTheLists)
{
    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto v = view (i);
        for (const char* id : kNeverSetIds)
            EXPECT_FALSE (v.lists (id)) << v.preset.name << " sets " << id;

        // Comparing the two truth values catches both mistakes: a master entry in a preset outside
        // the set, and a preset in the set that no longer has one.
        EXPECT_EQ (v.lists ("master"), kPresetsListingMaster.count (i) == 1) << v.preset.name;
    }
}

TEST_F (FactoryBank, GivenListsAreCopiedExactly)
{
    for (const auto& given : kGivenLists)
    {
        const auto& p = kFactoryPresets[(size_t) given.index];
        SCOPED_TRACE (p.name);
        // The lengths must match before the loop runs, as it uses the expected length to index the
        // bank's list. Without this a shorter list would be read past its end, and extra entries
        // in a longer one would go unnoticed.
        ASSERT_EQ ((size_t) p.numOverrides, given.overrides.size());

        for (size_t k = 0; k < given.overrides.size(); ++k)
        {
            // Compares by position, so the same entries in another order fail. The value check
            // after it allows only the few rounding steps of EXPECT_FLOAT_EQ, so a value changed
            // on purpose must be changed in both tables.
            EXPECT_EQ (p.overrides[k].paramId, given.overrides[k].id) << "position " << k;
            EXPECT_FLOAT_EQ (p.overrides[k].value, given.overrides[k].value)
                << given.overrides[k].id;
        }
    }
}

TEST_F (FactoryBank, AboutNinetyNineSetAFilterAndNinetyThreeAReverb)
{
    int filters = 0, reverbs = 0;

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        const auto v = view (i);
        // A filter is set as a pair: a type that is not Off and its cutoff.
        EXPECT_EQ (v.lists ("filter_type"), v.lists ("filter_cutoff")) << v.preset.name;
        // The type is checked only where it is listed. Presets without a filter entry rely on the
        // parameter's default and are not counted.
        if (v.lists ("filter_type"))
        {
            EXPECT_NE ((int) v.value ("filter_type"), 0) << v.preset.name;
        }

        // Both counts go by what is listed, not by its value, so a reverb mix written as 0 would
        // still count as a reverb.
        filters += v.lists ("filter_type") ? 1 : 0;
        reverbs += v.lists ("rev_mix") ? 1 : 0;
    }

    // The bank's stated distribution, within three presets either way.
    EXPECT_NEAR (filters, 99, 3);
    // Accepts 90 to 96 presets, as the line before accepts 96 to 102. Adding or removing such
    // entries in a few presets can therefore fail this test with no single preset at fault.
    EXPECT_NEAR (reverbs, 93, 3);
}

//==============================================================================
// What each category asks of its sounds, read from the lists

struct CategoryRule
{
    const char* category; // nullptr: every preset
    // Completes the failure message after the word lacks, so it is phrased as the thing a preset
    // should have.
    const char* rule;
    // Returns true when the preset satisfies the rule. It reads through PresetView, so a default
    // can satisfy or break a rule just as a listed value can.
    std::function<bool (const PresetView&)> holds;
};

// Each entry is applied on its own to all presets of its category, so one preset can fail several
// rules in the same run. A new rule needs only a new entry here.
const CategoryRule kCategoryRules[] = {
    { "Bass", "carriers at the note or an octave below (detune aside)",
      [] (const PresetView& v)
      {
          // Exact comparison works because 0.5 and 1 are represented exactly as floats. Fine tune
          // is left out on purpose of the rule's wording: a carrier at coarse 1 with a few cents
          // of detune still passes.
          return v.everyCarrier (
              [&] (int op)
              { return v.value (op, "coarse") == 0.5f || v.value (op, "coarse") == 1.0f; });
      } },
    { "Bass", "a low-pass between 300 Hz and 1.5 kHz",
      [] (const PresetView& v)
      {
          // Both limits are inclusive, and the type must be exactly choice 1. Sub Boom, with type
          // 1 and a cutoff of 420, meets the rule.
          return (int) v.value ("filter_type") == 1 && v.value ("filter_cutoff") >= 300.0f &&
                 v.value ("filter_cutoff") <= 1500.0f;
      } },
    { "Bass", "little or no reverb",
      [] (const PresetView& v) { return v.value ("rev_mix") <= 0.15f; } },
    { "Bass", "modulators that decay within 0.4 s",
      [] (const PresetView& v)
      { return v.everyModulator ([&] (int op) { return v.value (op, "decay") <= 0.4f; }); } },
    { "Keys", "carriers that attack within 15 ms",
      [] (const PresetView& v)
      { return v.everyCarrier ([&] (int op) { return v.value (op, "attack") <= 0.015f; }); } },
    { "Pads", "carriers that swell with time constants of 0.3 to 1.2 s",
      [] (const PresetView& v)
      {
          // Applies to carriers only, so a modulator may open faster or slower than the pad
          // itself. Warm Pad passes under any routing, as its four attacks lie between 0.9 and
          // 1.1.
          return v.everyCarrier (
              [&] (int op)
              { return v.value (op, "attack") >= 0.3f && v.value (op, "attack") <= 1.2f; });
      } },
    { "Pads", "a detuned carrier for width",
      [] (const PresetView& v)
      {
          // One carrier with a nonzero fine tune is enough, in either direction. A detuned
          // modulator does not count, since the predicate asks for a carrier first.
          return v.anyOperator ([&] (int op)
                                { return v.isCarrier (op) && v.value (op, "fine") != 0.0f; });
      } },
    { "Pads", "a reverb mix of at least 0.3",
      [] (const PresetView& v) { return v.value ("rev_mix") >= 0.3f; } },
    { "Leads", "carriers that attack within 0.15 s and hold at least 0.4",
      [] (const PresetView& v)
      {
          // Both conditions must hold for the same carrier, and for each carrier in turn. Saw Lead
          // has attacks of 0.01 and sustains of 0.85 throughout.
          return v.everyCarrier (
              [&] (int op)
              { return v.value (op, "attack") <= 0.15f && v.value (op, "sustain") >= 0.4f; });
      } },
    { "Plucks", "all four sustains listed as 0, and no Body above the middle to lift them",
      [] (const PresetView& v)
      {
          // The predicate describes an offending operator, and the negation demands that there is
          // none. Body is read with its default when the preset does not list it, so that default
          // has to be at most 0.5 as well.
          return v.value ("macro_body") <= 0.5f && !v.anyOperator (
                                                       [&] (int op) {
                                                           // A sustain left to its default counts as an offence
                                                           // even if that default were 0, so the sound does not
                                                           // depend on a default staying as it is.
                                                           return !v.lists (opId (op, "sustain")) ||
                                                                  v.value (op, "sustain") != 0.0f;
                                                       });
      } },
    { "Plucks", "modulators that die no later than the carriers",
      [] (const PresetView& v)
      {
          // Finds the slowest carrier first, then holds each modulator to it. With carriers
          // decaying in 0.3 and 0.2 s, a modulator at 0.25 s passes and one at 0.35 s fails, even
          // though the first outlasts the quicker carrier.
          float longest = 0.0f;
          for (int op = 0; op < fm::kNumOperators; ++op)
              if (v.isCarrier (op))
                  longest = std::max (longest, v.value (op, "decay"));
          return v.everyModulator ([&] (int op) { return v.value (op, "decay") <= longest; });
      } },
    { "Bells", "all four sustains listed as 0, and no Body above the middle to lift them",
      [] (const PresetView& v)
      {
          return v.value ("macro_body") <= 0.5f && !v.anyOperator (
                                                       [&] (int op) {
                                                           // Works like the Plucks check: the entry must be
                                                           // present and exactly 0 for all operators, carriers
                                                           // and modulators alike.
                                                           return !v.lists (opId (op, "sustain")) ||
                                                                  v.value (op, "sustain") != 0.0f;
                                                       });
      } },
    { "Bells", "an operator at an inharmonic ratio (neither a multiple nor a fraction 1/n)",
      [] (const PresetView& v)
      {
          return v.anyOperator (
              [&] (int op)
              {
                  // Uses the coarse ratio alone, so detune cannot make an operator count as
                  // inharmonic. FM Bell qualifies through 3.5, whose reciprocal is about 0.286; a
                  // ratio of 0.5 does not, because its reciprocal is 2.
                  const float r = v.value (op, "coarse");
                  return !isIntegerRatio (r) && !isIntegerRatio (1.0f / r);
              });
      } },
    { "Bells", "a reverb to ring into",
      [] (const PresetView& v) { return v.value ("rev_mix") > 0.0f; } },
    { "FX", "a pitch envelope of 12 to 24 semitones either way",
      [] (const PresetView& v)
      {
          // The absolute value lets the pitch start above or below the note. The limits are
          // inclusive, so Space Whale passes with a depth of exactly 12.
          const float depth = std::abs (v.value ("pitch_depth"));
          return depth >= 12.0f && depth <= 24.0f;
      } },
    { "FX", "Space above the middle over a delay or a reverb",
      [] (const PresetView& v)
      {
          // Both parts are needed: the macro above 0.5, and at least one of the two effects with a
          // mix above 0. Space Whale has the macro at 0.9 with both effects mixed in.
          return v.value ("macro_space") > 0.5f &&
                 (v.value ("rev_mix") > 0.0f || v.value ("dly_mix") > 0.0f);
      } },
    { "FX", "an LFO depth for the mod wheel comes with Movement above the middle",
      [] (const PresetView& v)
      {
          const bool lfo = v.value ("lfo_pitch") > 0.0f || v.value ("lfo_level") > 0.0f;
          // An implication: a preset with neither LFO depth passes whatever its Movement value,
          // and one with either depth must have Movement above 0.5.
          return !lfo || v.value ("macro_movement") > 0.5f;
      } },
    // A modulator a few cents off a whole fraction of its carrier's frequency
    // (1:1, 1:2 ...) drifts in phase against it, and the phase-modulated carrier
    // then swings a sub-audio offset at the beat rate: detune carriers against
    // each other, never against their own modulators.
    { nullptr, "no carrier beats against its own modulator",
      [] (const PresetView& v)
      {
          return v.everyModulator (
              [&] (int op)
              {
                  // everyModulator calls this only for operators with a target, so t is a valid
                  // operator index here.
                  const int t = v.target (op);
                  // Only modulators that feed a carrier directly are judged; one that feeds
                  // another modulator passes.
                  if (!v.isCarrier (t))
                      return true;
                  // Carrier frequency over modulator frequency. A carrier at coarse 1 over a
                  // modulator at 0.5 gives 2, a whole number, so their phases stay locked.
                  const float r = v.ratio (t) / v.ratio (op);
                  const float offset = std::abs (r - std::round (r));
                  // Passes when the modulator runs at more than twice the carrier's frequency (r
                  // rounds to 0), when r is clearly off a whole number, or when it is whole up to
                  // float rounding. What remains fails: a carrier detuned by 8 cents over a
                  // modulator at the same coarse ratio gives r = 1.0046, an offset between the two
                  // limits.
                  return std::round (r) < 1.0f || offset >= 0.03f || offset < 1.0e-5f;
              });
      } },
};

TEST_F (FactoryBank, EachCategoryHasItsCharacter)
{
    for (const auto& rule : kCategoryRules)
    {
        // Counts the presets the rule was applied to, so that a rule matching none of them cannot
        // pass unnoticed.
        int checked = 0;

        for (int i = 0; i < kNumFactoryPresets; ++i)
        {
            const auto v = view (i);
            // Wrapping the category in a juce::String makes this compare text; comparing two
            // character pointers would compare addresses.
            if (rule.category != nullptr && juce::String (v.preset.category) != rule.category)
                continue;

            ++checked;
            EXPECT_TRUE (rule.holds (v)) << v.preset.name << " (" << i << ") lacks " << rule.rule;
        }

        // Plucks, Bells and FX are the smallest categories with 16 presets each, so this is the
        // highest bound that suits all rules. A misspelt category in the rule table gives 0 here
        // and fails.
        EXPECT_GE (checked, 16) << rule.rule;
    }
}
} // namespace
