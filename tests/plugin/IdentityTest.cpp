/*
 * Pins down what a new processor tells a host about itself, and where it keeps its files. The
 * first test works on the object the plug-in entry function returns, mostly through the base
 * class. The second redirects the data folder, checks that construction leaves the disk alone and
 * that the first save does write, then expects the default location back.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (ProcessorIdentity, ReportsWhatHostsExpect)
{
    TempDataFolder folder;
    // The entry function hands over a raw pointer, and the unique_ptr takes over deleting it.
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    ASSERT_NE (dynamic_cast<FmSynthAudioProcessor*> (p.get()), nullptr);

    EXPECT_EQ (p->getName(), "Velmora Synth");
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_FALSE (p->isMidiEffect());
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 3.0);
    EXPECT_TRUE (p->hasEditor());
    EXPECT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getProgramName (0), "Default");
    // Index 3 lies beyond the single program and the rename aims at a valid one; the checks after
    // them expect both calls to change nothing.
    p->setCurrentProgram (3);
    p->changeProgramName (0, "Other");
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getProgramName (0), "Default");

    EXPECT_EQ (p->getBusCount (true), 0);
    ASSERT_EQ (p->getBusCount (false), 1);
    auto* bus = p->getBus (false, 0);
    EXPECT_EQ (bus->getName(), "Output");
    EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (bus->isEnabledByDefault());

    // A reference cast throws when the type is wrong; the ASSERT on the pointer cast above has
    // already ruled that out.
    auto& fm = dynamic_cast<FmSynthAudioProcessor&> (*p);
    EXPECT_EQ (fm.getCurrentPresetIndex(), -1);
    EXPECT_FALSE (fm.isCurrentPresetModified());
    EXPECT_EQ (fm.getSynth().getNumVoices(), 16);
    EXPECT_EQ (fm.getSynth().getNumSounds(), 1);
    EXPECT_FLOAT_EQ (fm.getEditorScale(), 1.0f);
}

TEST (ProcessorIdentity, DataFolderOverrideRedirectsEverythingAndCreatesNothing)
{
    // Read before the override is set, so that the last check has something to compare with.
    const auto defaultFolder = FmSynthAudioProcessor::getVelmoraDataFolder();
    EXPECT_EQ (defaultFolder.getFileName(), "Velmora");
    EXPECT_EQ (defaultFolder.getParentDirectory().getFileName(), "Zorvek");
    EXPECT_EQ (defaultFolder.getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));

    {
        // Lives only to the end of this block, because the check after the block looks at the
        // location once the folder is gone.
        TempDataFolder folder;
        // A child that does not exist yet, so its mere existence later shows that the processor
        // wrote something.
        auto dataFolder = folder.get().getChildFile ("nested");
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (dataFolder);

        EXPECT_EQ (FmSynthAudioProcessor::getVelmoraDataFolder(), dataFolder);
        EXPECT_EQ (FmSynthAudioProcessor::getUserPresetsFolder(),
                   dataFolder.getChildFile ("User Presets"));
        EXPECT_EQ (FmSynthAudioProcessor::getFavoritesFile(),
                   dataFolder.getChildFile ("favorites.txt"));

        FmSynthAudioProcessor p;
        EXPECT_FALSE (dataFolder.exists()) << "nothing is created at start";

        // The first write has to create the missing data folder and its presets subfolder on the
        // way.
        ASSERT_TRUE (p.saveUserPreset ("Mine"));
        p.toggleFavorite (3);
        EXPECT_TRUE (dataFolder.getChildFile ("User Presets/Mine.velmora").existsAsFile());
        EXPECT_TRUE (dataFolder.getChildFile ("favorites.txt").existsAsFile());
    }

    EXPECT_EQ (FmSynthAudioProcessor::getVelmoraDataFolder(), defaultFolder)
        << "the empty file restores the default location";
}
