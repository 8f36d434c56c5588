#pragma once

#include "plugin/PluginProcessor.h"

// velmora-render --similar: the presets nearest to one by measured timbre.
namespace render
{
// The count nearest presets (factory and the processor's user presets) to the
// preset at index, one line each: rank, distance, category and name. User
// presets are measured on `jobs` threads; the factory bank comes from its table.
juce::StringArray similarPresetLines (const FmSynthAudioProcessor& processor, int index, int count,
                                      int jobs);
} // namespace render
