#include "presets/PresetLabel.h"

#include <gtest/gtest.h>

namespace
{
const juce::String kDash = juce::String::charToString (0x2014);

// The label decodes the bank's UTF-8 text, so a name with accents or symbols reads in
// the host's list as it does in the menu, and an empty part still keeps the separator.
TEST (PresetLabel, JoinsCategoryAndNameWithAnEmDash)
{
    struct Case
    {
        const char* category;
        const char* name;
        juce::String expected;
    };

    const Case cases[] = {
        { "Bass", "Deep Sub", "Bass " + kDash + " Deep Sub" },
        { "Keys", "Caf\xc3\xa9 Piano",
          "Keys " + kDash + " Caf" + juce::String::charToString (0xe9) + " Piano" },
        { "Pad", "", "Pad " + kDash + " " },
    };

    for (const auto& c : cases)
    {
        const presets::FactoryPreset preset { c.name, c.category, nullptr, 0 };
        EXPECT_EQ (presets::factoryPresetLabel (preset), c.expected) << c.category << "/" << c.name;
    }
}
} // namespace
