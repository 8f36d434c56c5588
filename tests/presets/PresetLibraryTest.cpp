/*
 * Runs PresetLibrary directly against a ParameterHost, so whatever changes in the host's
 * parameters comes from the library or from the test itself. Recall is checked by moving
 * parameters away from their expected values, loading a preset by index and comparing the result
 * with the preset's own override list. The file tests write through one library and read back
 * through a second one that shares the same temporary folder.
 */
#include "presets/PresetLibrary.h"
#include "presets/ParameterHost.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>

// The preset library on its own: recall, user preset files and favourites
// against a processor that has nothing but the parameters.

using presets::PresetLibrary;

TEST (PresetLibrary, RecallsEveryFactoryPresetIntoAPlainParameterHost)
{
    TempDataFolder folder;
    ParameterHost host;
    PresetLibrary library (host);

    for (int index : { 0, 37, 64, 127 })
    {
        // Master and bend range must keep these values through the recall. Damping is moved off
        // its default of 0.5 so that a reset can be seen.
        host.set ("master", 0.3f);
        host.set ("bend_range", 9.0f);
        host.set ("rev_damp", 0.95f);
        library.loadPreset (index);

        const auto& preset = presets::kFactoryPresets[(size_t) index];
        EXPECT_EQ (library.getCurrentPresetIndex(), index);
        EXPECT_FALSE (library.isCurrentPresetModified()) << preset.name;
        EXPECT_FLOAT_EQ (host.get ("master"), 0.3f) << preset.name;
        EXPECT_FLOAT_EQ (host.get ("bend_range"), 9.0f) << preset.name;

        // A preset may set damping itself, in which case the loop below checks it against the
        // listed value and the default no longer applies.
        bool listsDamping = false;

        for (const auto& o : presets::getOverrides (preset))
        {
            const juce::String id (o.paramId);
            listsDamping = listsDamping || id == "rev_damp";

            // A preset can list these two, but recall leaves them alone, so the listed value is
            // not what the host should hold.
            if (id != "master" && id != "bend_range")
            {
                EXPECT_NEAR (host.get (id), o.value, 1.0e-3f) << preset.name << " " << id;
            }
        }

        if (!listsDamping)
        {
            EXPECT_FLOAT_EQ (host.get ("rev_damp"), 0.5f) << preset.name << ": back to default";
        }

        // Picks whichever value is far from the current one: 0.7 goes to 0.1 and 0.4 goes to 0.9.
        // The move is at least 0.4, so it counts as an edit whatever the preset recalled.
        host.set ("op2_level", host.get ("op2_level") > 0.5f ? 0.1f : 0.9f);
        EXPECT_TRUE (library.isCurrentPresetModified()) << preset.name;
    }
}

TEST (PresetLibrary, RecallSkipsWhatTheHostDoesNotHave)
{
    // A host without master and bend range (and without most of the synth's
    // parameters) still takes the overrides it has.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "filter_cutoff", 1 }, "Cutoff",
        juce::NormalisableRange<float> (20.0f, 20000.0f), 1000.0f));
    ParameterHost host (std::move (layout));
    PresetLibrary library (host);

    library.loadPreset (0); // lists filter_cutoff 420 and master 0.85
    EXPECT_EQ (library.getCurrentPresetIndex(), 0);
    EXPECT_NEAR (host.get ("filter_cutoff"), 420.0f, 0.01f);
    // The snapshot covers only parameters the host really has, here the cutoff alone.
    EXPECT_EQ (library.getPresetSnapshot().size(), 1u);
}

TEST (PresetLibrary, UserPresetsAndFavouritesLiveInTheDataFolder)
{
    TempDataFolder folder;
    ParameterHost host;

    {
        PresetLibrary library (host);
        host.set ("filter_cutoff", 1234.0f);
        ASSERT_TRUE (library.saveUserPreset ("Mine"));
        host.set ("filter_cutoff", 55.0f);
        ASSERT_TRUE (library.saveUserPreset ("Another"));
        EXPECT_EQ (library.getCurrentPresetIndex(), 128) << "'Another' sorts first";

        // Saving "Another" pushed "Mine" from 128 to 129. The star is stored by name, so it does
        // not depend on that position.
        library.toggleFavorite (129);
        library.toggleFavorite (5);
        EXPECT_EQ (library.getFavoriteIds(),
                   (std::vector<juce::String> { "user:Mine", "factory:5" }));
    }

    EXPECT_TRUE (
        PresetLibrary::getUserPresetsFolder().getChildFile ("Mine.velmora").existsAsFile());
    EXPECT_EQ (PresetLibrary::getFavoritesFile().loadFileAsString(), "user:Mine\r\nfactory:5\r\n");

    // A second library over the same folder reads both back.
    PresetLibrary again (host);
    again.loadUserPresets();
    again.loadFavorites();
    ASSERT_EQ (again.getUserPresets().size(), 2u);
    EXPECT_EQ (again.getFavoriteIndices(), (std::vector<int> { 129, 5 }));

    // The host still holds 55 from saving "Another", so reading 1234 proves the value came from
    // the file.
    again.loadPreset (129);
    EXPECT_NEAR (host.get ("filter_cutoff"), 1234.0f, 0.01f);

    // Deleting the starred preset drops its star, in memory and on disk.
    ASSERT_TRUE (again.deleteUserPreset (129));
    // The deleted preset was also the current one, which leaves no preset selected.
    EXPECT_EQ (again.getCurrentPresetIndex(), -1);
    EXPECT_EQ (again.getFavoriteIndices(), (std::vector<int> { 5 }));
    EXPECT_EQ (PresetLibrary::getFavoritesFile().loadFileAsString(), "factory:5\r\n");
}
