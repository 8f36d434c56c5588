// The standalone's very first start, with no settings file, opens on a factory
// sound (the preset bar shows it); a start with a settings file keeps what the
// file holds, even when that is no preset at all.

#include "StandaloneProcess.h"
#include "StandaloneUnderX.h"

#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using standalone_process::savedPresetIndex;

int factoryIndexOf (const char* name)
{
    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        if (juce::String (presets::kFactoryPresets[(size_t) i].name) == name)
            return i;
    return -1;
}
} // namespace

TEST (FirstStart, OnlyTheVeryFirstStartRecallsAFactoryPreset)
{
    if (const auto missing = StandaloneUnderX::whatIsMissing(); missing.isNotEmpty())
        GTEST_SKIP() << missing;

    const struct
    {
        const char* what;
        const char* settingsBefore; // nullptr: no settings file
        int expectedPreset;
    } cases[] = {
        { "no settings file", nullptr, factoryIndexOf ("DX Rhodes") },
        { "a settings file without an instrument state",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
          "  <VALUE name=\"windowX\" val=\"10\"/>\n</PROPERTIES>\n",
          -1 },
    };

    ASSERT_GE (cases[0].expectedPreset, 0) << "the first-start preset is in the bank";

    for (const auto& c : cases)
    {
        StandaloneUnderX session;

        if (c.settingsBefore != nullptr)
        {
            ASSERT_TRUE (session.getSettingsFile().getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (session.getSettingsFile().replaceWithText (c.settingsBefore));
        }

        ASSERT_TRUE (session.start()) << c.what;
        ASSERT_TRUE (session.quitCleanly()) << c.what;
        EXPECT_EQ (savedPresetIndex (session.getSettingsFile()), c.expectedPreset) << c.what;
    }
}
