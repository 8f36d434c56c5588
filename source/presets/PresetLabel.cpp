/*
 * Joins two texts into one display label; factory presets go through the same join.
 */
#include "presets/PresetLabel.h"

namespace presets
{
juce::String groupedPresetLabel (const juce::String& group, const juce::String& name)
{
    // Built from its code point, the dash does not depend on the source file's encoding.
    return group + " " + juce::String::charToString (0x2014) + " " + name;
}

juce::String factoryPresetLabel (const FactoryPreset& preset)
{
    return groupedPresetLabel (juce::String::fromUTF8 (preset.category),
                               juce::String::fromUTF8 (preset.name));
}
} // namespace presets
