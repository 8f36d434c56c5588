#pragma once

#include "plugin/PluginProcessor.h"

#include <string>

// The items a state seed of the fuzz corpus names, and the check that a
// processor restored from it has them: the seed generator runs it on every
// seed it writes, and the corpus test on every seed in the corpus. A seed's
// name lists its items between dashes: "quality" (High quality), "tuning" (a
// tuning in use), "ab" (the A/B comparison on B), "midimap" (MIDI mappings)
// and "user" (a user preset current).
namespace reliability
{
inline std::string checkSeedItems (const FmSynthAudioProcessor& restored,
                                   const juce::String& seedName)
{
    const auto items = juce::StringArray::fromTokens (seedName, "-", "");

    if (items.contains ("quality") && restored.getQuality() != FmSynthAudioProcessor::Quality::high)
        return "the quality is not High";
    if (items.contains ("tuning") && !restored.getTuning().isActive())
        return "no tuning is in use";
    if (items.contains ("ab") && restored.getAbCompare().getCurrent() != 1)
        return "the A/B comparison is not on B";
    if (items.contains ("midimap"))
    {
        bool mapped = false;
        for (int cc = 0; cc < MidiLearn::kNumControllers && !mapped; ++cc)
            mapped = restored.getMidiLearn().getParameter (cc) >= 0;
        if (!mapped)
            return "no MIDI mapping";
    }
    if (items.contains ("user") &&
        restored.getCurrentPresetIndex() < FmSynthAudioProcessor::kNumFactoryPresets)
        return "no user preset is current";

    return {};
}

// Restores blob into a new processor (in the current data folder) and checks it.
inline std::string checkSeedRestores (const juce::MemoryBlock& blob, const juce::String& seedName)
{
    FmSynthAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    return checkSeedItems (restored, seedName);
}
} // namespace reliability
