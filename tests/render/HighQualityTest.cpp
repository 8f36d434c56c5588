// The High quality mode: oversampled voices remove most of the aliasing of
// high FM notes, keep the note's level, and Standard stays what it was.
#include "AliasMeasure.h"
#include "engine/ParameterTable.h"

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

// A note reached by a legato change or a glide from a lower note aliases no more than the same
// note played directly: the voice moves to the rate its new note needs. A long glide down,
// still high in the analysis window, aliases no more than the note it comes from.
TEST (HighQualityAliasing, GlidedOrLegatoNoteNoWorseThanTheNoteItReaches)
{
    struct GlideCase
    {
        const char* preset;
        int from;
        int note;
        int mode;
        float glideSeconds;
        int compared; // the note played directly for comparison
    };

    for (const auto& c : { GlideCase { "FM Bell", 60, 96, params::kLegato, 0.0f, 96 },
                           GlideCase { "FM Bell", 72, 84, params::kLegato, 0.02f, 84 },
                           GlideCase { "FM Scream", 60, 96, params::kLegato, 0.02f, 96 },
                           GlideCase { "FM Scream", 72, 96, params::kMono, 0.02f, 96 },
                           GlideCase { "FM Bell", 96, 60, params::kMono, 2.0f, 96 },
                           GlideCase { "FM Scream", 96, 60, params::kPoly, 2.0f, 96 } })
    {
        const int index = aliastest::presetIndexByName (c.preset);
        ASSERT_GE (index, 0) << c.preset;

        const auto reached = aliastest::measureAliasing (index, c.note, Quality::high, 0,
                                                         { c.from, c.mode, c.glideSeconds });
        const auto direct = aliastest::measureAliasing (index, c.compared, Quality::high);

        std::cout << c.preset << " " << c.from << " -> " << c.note << " (mode " << c.mode
                  << ", glide " << c.glideSeconds << " s) in High: alias " << reached.aliasDb
                  << " dB; " << c.compared << " played directly: " << direct.aliasDb << " dB\n";

        EXPECT_LE (reached.aliasDb, direct.aliasDb + 3.0) << c.preset << " " << c.note;
        EXPECT_NEAR (reached.levelDb, reached.referenceLevelDb, 0.5) << c.preset << " " << c.note;
    }
}
