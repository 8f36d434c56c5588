#pragma once

#include "presets/FactoryPresets.h"

#include <juce_core/juce_core.h>

namespace presets
{
// "<group> — <name>" with an em dash (U+2014) and a space on each side: how the
// preset menu, the VST3 program list and the LV2 preset list name a sound, so
// that a host's list and the editor's menu read alike.
juce::String groupedPresetLabel (const juce::String& group, const juce::String& name);

// A factory preset's label: its category, then its name (both UTF-8).
juce::String factoryPresetLabel (const FactoryPreset& preset);
} // namespace presets
