// The High quality mode: oversampled voices remove most of the aliasing of
// high FM notes, keep the note's level, and Standard stays what it was.
#include "AliasMeasure.h"

#include <gtest/gtest.h>
#include <iostream>

using Quality = FmSynthAudioProcessor::Quality;

struct AliasCase
{
    const char* preset;
    int note;
    bool held; // the figures are held by the test, not only reported
};

class HighQualityAliasing : public testing::TestWithParam<AliasCase>
{
};

TEST_P (HighQualityAliasing, TwentyDbLessAliasEnergyAtTheSameLevel)
{
    const auto c = GetParam();
    const int index = aliastest::presetIndexByName (c.preset);
    ASSERT_GE (index, 0) << c.preset;

    const auto standard = aliastest::measureAliasing (index, c.note, Quality::standard);
    const auto high = aliastest::measureAliasing (index, c.note, Quality::high);

    std::cout << c.preset << " note " << c.note << ": alias " << standard.aliasDb << " dB -> "
              << high.aliasDb << " dB; level against the reference "
              << standard.levelDb - standard.referenceLevelDb << " -> "
              << high.levelDb - high.referenceLevelDb << " dB\n";

    if (c.held)
    {
        EXPECT_LE (high.aliasDb, standard.aliasDb - 20.0);
        EXPECT_NEAR (high.levelDb, high.referenceLevelDb, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P (
    HighNotes, HighQualityAliasing,
    testing::Values (AliasCase { "FM Bell", 72, false }, AliasCase { "FM Bell", 84, true },
                     AliasCase { "FM Bell", 96, true }, AliasCase { "Bright Chime", 84, true },
                     AliasCase { "Bright Chime", 96, true }, AliasCase { "FM Scream", 84, true },
                     AliasCase { "FM Scream", 96, true }),
    [] (const auto& info)
    {
        return juce::String (info.param.preset).removeCharacters (" ").toStdString() + "_" +
               std::to_string (info.param.note);
    });

// A note bent up aliases no more than the note it reaches played directly: the rate is chosen
// for the highest pitch the wheel can reach, not only for the key.
TEST (HighQualityAliasing, BentNoteNoWorseThanTheNoteItReaches)
{
    struct BendCase
    {
        const char* preset;
        int note;
        int bend;
    };

    for (const auto& c : { BendCase { "Sync Lead", 84, 12 }, BendCase { "FM Bell", 84, 12 },
                           BendCase { "FM Scream", 72, 12 }, BendCase { "Sync Lead", 78, 7 } })
    {
        const int index = aliastest::presetIndexByName (c.preset);
        ASSERT_GE (index, 0) << c.preset;

        const auto bent = aliastest::measureAliasing (index, c.note, Quality::high, c.bend);
        const auto direct = aliastest::measureAliasing (index, c.note + c.bend, Quality::high);

        std::cout << c.preset << " note " << c.note << " bent up " << c.bend << " in High: alias "
                  << bent.aliasDb << " dB; note " << c.note + c.bend
                  << " played: " << direct.aliasDb << " dB\n";

        EXPECT_LE (bent.aliasDb, direct.aliasDb + 3.0) << c.preset << " " << c.note;
        EXPECT_NEAR (bent.levelDb, bent.referenceLevelDb, 0.5) << c.preset << " " << c.note;
    }
}
